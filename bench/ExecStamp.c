/* Starts a program and notes when: writes CLOCK_MONOTONIC in nanoseconds to
 * the file given first, then replaces itself with the program and its
 * arguments, so the time is that of the program's launch (exec).
 *
 *   exec_stamp FILE PROGRAM [ARGUMENTS...] */
#define _GNU_SOURCE
#include <stdio.h>
#include <time.h>
#include <unistd.h>

int main(int argc, char** argv) {
    if (argc < 3) {
        fprintf(stderr, "usage: %s FILE PROGRAM [ARGUMENTS...]\n", argv[0]);
        return 2;
    }
    FILE* out = fopen(argv[1], "w");
    if (!out) {
        perror(argv[1]);
        return 2;
    }
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    fprintf(out, "%lld\n", (long long)now.tv_sec * 1000000000 + now.tv_nsec);
    fclose(out);
    execvp(argv[2], argv + 2);
    perror(argv[2]);
    return 127;
}
