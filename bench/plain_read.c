/* The floor for loading a source: every file of DIR and DIR/Setlists opened, read whole and
 * closed, by THREADS threads (default 1), with nothing done to what was read.
 *   corvelle-bench-plain-read DIR [THREADS]
 * Prints "<files> files <bytes> bytes <ms> ms". */
#define _GNU_SOURCE
#include <dirent.h>
#include <fcntl.h>
#include <pthread.h>
#include <stdatomic.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

/* The main thread fills paths and count through list() before a reader starts, and they stay
   unchanged from then on, so the readers use them without a lock. The readers do change next and
   total together, hence the atomics. */
static char** paths;
static size_t count, capacity;
static atomic_size_t next;
static atomic_llong total;

static void list(const char* dir) {
    DIR* d = opendir(dir);
    /* A folder that cannot be opened adds nothing, so a DIR without Setlists still works. */
    if (!d) return;
    struct dirent* e;
    while ((e = readdir(d))) {
        /* Some file systems leave the type unknown. Such an entry is kept; if it is a folder, read
           fails on it and adds no bytes. */
        if (e->d_type != DT_REG && e->d_type != DT_UNKNOWN) continue;
        if (count == capacity) {
            capacity = capacity ? capacity * 2 : 1024;
            paths = realloc(paths, capacity * sizeof *paths);
        }
        /* The 2 is for the slash and the closing zero: "lib" and "a.cho" need 3 + 5 + 2 = 10
           bytes. */
        size_t n = strlen(dir) + strlen(e->d_name) + 2;
        paths[count] = malloc(n);
        snprintf(paths[count], n, "%s/%s", dir, e->d_name);
        ++count;
    }
    closedir(d);
}

static void* reader(void* unused) {
    (void)unused;
    char buffer[64 * 1024];
    for (;;) {
        /* The old value comes back, so no two threads get the same index. */
        size_t i = atomic_fetch_add(&next, 1);
        if (i >= count) return NULL;
        int fd = open(paths[i], O_RDONLY);
        if (fd < 0) continue;
        ssize_t got;
        while ((got = read(fd, buffer, sizeof buffer)) > 0) atomic_fetch_add(&total, got);
        close(fd);
    }
}

int main(int argc, char** argv) {
    if (argc < 2) {
        fprintf(stderr, "usage: %s DIR [THREADS]\n", argv[0]);
        return 2;
    }
    int threads = argc > 2 ? atoi(argv[2]) : 1;
    if (threads < 1) threads = 1;
    struct timespec start, end;
    /* The time covers listing the folders and starting the threads too. */
    clock_gettime(CLOCK_MONOTONIC, &start);
    char setlists[4096];
    snprintf(setlists, sizeof setlists, "%s/Setlists", argv[1]);
    list(argv[1]);
    list(setlists);
    pthread_t* pool = calloc((size_t)threads, sizeof *pool);
    for (int t = 0; t < threads; ++t) pthread_create(&pool[t], NULL, reader, NULL);
    for (int t = 0; t < threads; ++t) pthread_join(pool[t], NULL);
    clock_gettime(CLOCK_MONOTONIC, &end);
    double ms = (end.tv_sec - start.tv_sec) * 1e3 + (end.tv_nsec - start.tv_nsec) / 1e6;
    printf("%zu files %lld bytes %.1f ms\n", count, (long long)atomic_load(&total), ms);
    return 0;
}
