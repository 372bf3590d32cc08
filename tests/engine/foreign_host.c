/* A host in C that knows the boundary only as offsets and slot numbers. Its handles count from 0, its fresh
 * memory is not clear, and it runs pieces backwards. Exits with 0 when a speck has been blurred away. */
#include <dlfcn.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#define REQUIRE(condition) ((condition) ? (void)0 : (fputs("failed: " #condition "\n", stderr), exit(1)))
#define FIELD(type, record, offset) (*(type*)((char*)(record) + (offset)))

enum { kSide = 40, kPixels = kSide * kSide, kMostHandles = 1000, kHeader = 16 };

static void* blocks[kMostHandles];
static uintptr_t handles_issued;
static int handles_alive;
static int jobs_run;
static int32_t last_step;

static uintptr_t allocate(void* self, size_t size) {
  REQUIRE(self != NULL && handles_issued < kMostHandles);
  blocks[handles_issued] = memset(malloc(size), 0x5A, size);
  ++handles_alive;
  return handles_issued++;
}

static void* lock(void* self, uintptr_t handle) { return self != NULL ? blocks[handle] : NULL; }

static void release(void* self, uintptr_t handle) {
  REQUIRE(self != NULL && blocks[handle] != NULL);
  free(blocks[handle]);
  blocks[handle] = NULL;
  --handles_alive;
}

static void run(void* self, int32_t (*job)(void*, int32_t, int32_t, void*, void*), void* context,
                int32_t count) {
  for (int32_t piece = count - 1; piece >= 0; --piece) job(self, piece, count, NULL, context);
  ++jobs_run;
}

static int32_t pieces(void* self) { return self != NULL ? 3 : 0; }

static void check_abort(void* self, void* handle) { REQUIRE(self != NULL && handle == NULL); }

static void progress(void* self, void* handle, int32_t step, int32_t total) {
  REQUIRE(self != NULL && handle == NULL && total == 10);
  last_step = step;
}

int main(int argc, char** argv) {
  typedef void (*Slot)(void);
  const Slot table[12] = {
      [1] = (Slot)allocate, [2] = (Slot)lock,         [5] = (Slot)release,  [6] = (Slot)run,
      [7] = (Slot)pieces,   [10] = (Slot)check_abort, [11] = (Slot)progress};
  void* library = argc == 2 ? dlopen(argv[1], RTLD_NOW) : NULL;
  REQUIRE(library != NULL);
  void (*entry)(int32_t, float*, void*, void*, const void*, void*, void*) = NULL;
  *(void**)&entry = dlsym(library, "Nuvik_Velvane_Entry");

  uint8_t grey[kPixels];
  memset(grey, 90, kPixels);
  grey[kSide * 20 + 20] = 95;
  float values[32] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 100};
  void* records = calloc(5, 64);
  char *host = records, *source = host + 64, *result = source + 64, *params = result + 64,
       *status = params + 64;
  FIELD(const Slot*, host, 0) = table;
  FIELD(void*, source, 40) = grey;
  FIELD(int32_t, source, 48) = FIELD(int32_t, source, 52) = kSide;
  FIELD(float, params, 0) = 1;
  FIELD(int32_t, params, 4) = 2;
  FIELD(int32_t, params, 8) = 4;

  entry(5, values, source, result, params, status, host);
  REQUIRE(FIELD(int32_t, status, 8) == 4);
  entry(6, values, source, result, params, status, host);
  REQUIRE(FIELD(int32_t, status, 24) == 0 && last_step == 9 && jobs_run > 0);
  REQUIRE(FIELD(int32_t, result, 48) == kSide && FIELD(void*, result, 16) == NULL);
  const uint8_t* blurred = FIELD(uint8_t*, result, 40);
  for (int i = 0; i < kPixels; ++i) REQUIRE(blurred[i] == 90);
  release(host, FIELD(uintptr_t, blurred, -kHeader));
  REQUIRE(handles_alive == 0);
  free(records);
  return dlclose(library);
}
