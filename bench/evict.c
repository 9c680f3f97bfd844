/* Empties the page cache of the files under each DIR (and its subfolders), for cold figures
 * on machines where the whole cache cannot be dropped (no root, or a read-only
 * /proc/sys/vm/drop_caches, as in most containers).
 *   corvelle-bench-evict DIR...
 * Prints "<files> files <pages> pages cached before <left> after", counted with mincore(), and
 * exits 1 when pages are left, 3 when this system has no way to evict a file's pages (then
 * nothing is touched). The folders' entries and the files' inodes stay cached: only dropping
 * all caches empties those, so a cold figure from here includes reading the contents from the
 * storage, not looking the files up. */
#define _GNU_SOURCE
#include <fcntl.h>
#include <ftw.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#if defined(POSIX_FADV_DONTNEED)
static long pageSize;
static long long files, cachedBefore, cachedAfter;
static int failures;

/* The pages of the file that are in the page cache now, or -1 when that cannot be told. */
static long long residentPages(int fd, off_t size) {
    if (size == 0) return 0;
    void* map = mmap(NULL, (size_t)size, PROT_READ, MAP_SHARED, fd, 0);
    if (map == MAP_FAILED) return -1;
    size_t pages = ((size_t)size + (size_t)pageSize - 1) / (size_t)pageSize;
    /* unsigned char on Linux, char on macOS: only the lowest bit is read. */
    void* state = malloc(pages);
    long long resident = -1;
    if (state && mincore(map, (size_t)size, state) == 0) {
        resident = 0;
        for (size_t i = 0; i < pages; ++i) resident += ((unsigned char*)state)[i] & 1;
    }
    free(state);
    munmap(map, (size_t)size);
    return resident;
}

static int evictFile(const char* path, const struct stat* info, int type, struct FTW* where) {
    (void)info;
    (void)where;
    if (type != FTW_F) return 0;
    int fd = open(path, O_RDONLY);
    if (fd < 0) {
        perror(path);
        ++failures;
        return 0;
    }
    struct stat now;
    if (fstat(fd, &now) == 0 && S_ISREG(now.st_mode)) {
        ++files;
        long long before = residentPages(fd, now.st_size);
        int error = posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
        long long after = residentPages(fd, now.st_size);
        /* Dirty pages stay: written back first, they go. Only this file's, and only then: a
         * sync() would wait for whatever else the machine is writing, and even a file's own
         * fdatasync() can wait for a journal commit. */
        if (error == 0 && after > 0) {
            fdatasync(fd);
            error = posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
            after = residentPages(fd, now.st_size);
        }
        if (error != 0 || before < 0 || after < 0) {
            fprintf(stderr, "%s: cannot evict or count its pages\n", path);
            ++failures;
        } else {
            cachedBefore += before;
            cachedAfter += after;
        }
    }
    close(fd);
    return 0;
}
#endif

int main(int argc, char** argv) {
    if (argc < 2) {
        fprintf(stderr, "usage: %s DIR...\n", argv[0]);
        return 2;
    }
#if defined(POSIX_FADV_DONTNEED)
    pageSize = sysconf(_SC_PAGESIZE);
    for (int i = 1; i < argc; ++i) {
        if (nftw(argv[i], evictFile, 64, FTW_PHYS) != 0) {
            perror(argv[i]);
            ++failures;
        }
    }
    printf("%lld files %lld pages cached before %lld after\n", files, cachedBefore, cachedAfter);
    return failures || cachedAfter ? 1 : 0;
#else
    fprintf(stderr, "%s: this system cannot evict a file from the page cache\n", argv[0]);
    return 3;
#endif
}
