/* Counts the frames a program presents, from outside it: preloaded into any
 * OpenGL program (LD_PRELOAD), it wraps glXSwapBuffers and eglSwapBuffers and
 * keeps, in the file named by BRINDLEWICK_SWAP_FILE, one line
 *
 *   swaps <count> first_swap_ns <t> first_swap_cpu_ns <c>
 *
 * where t is CLOCK_MONOTONIC at the first swap and c the CPU time the whole
 * process had used by then.
 *
 * With BRINDLEWICK_SWAP_WATCH set to "X,Y", a spot of the window (from its
 * top left), the line goes on with
 *
 *   pixel <value> pixel_since <n>
 *
 * the spot's pixel as the window shows it after the latest swap, and the swap
 * at which it last changed: after a screen change that leaves the spot still,
 * the swap that first showed the new screen. (GLX windows only.)
 *
 * With BRINDLEWICK_SWAP_EXIT set, the program ends (status 0) right after its
 * first swap, so a profiler run under it (callgrind) sees start-up alone.
 *
 * The file is mapped into memory and rewritten on
 * every swap, so it is current whenever it is read, even after the program
 * was killed; it is flushed to the file once more at exit.
 *
 * SDL and most toolkits look the swap functions up with dlsym on the GL
 * library's handle or through glXGetProcAddress, which a preloaded
 * definition alone would not catch, so those are wrapped too and hand out
 * the counting versions. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <stdatomic.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/mman.h>
#include <time.h>
#include <unistd.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#define LINE_SIZE 160

typedef void* (*DlsymFn)(void*, const char*);
typedef void (*GlxSwapFn)(void*, unsigned long);
typedef unsigned (*EglSwapFn)(void*, void*);
typedef void* (*GetProcFn)(const char*);

static DlsymFn realDlsym;
static GlxSwapFn realGlxSwap;
static EglSwapFn realEglSwap;
static GetProcFn realGlxGetProc;
static GetProcFn realGlxGetProcArb;
static char* line; /* the mapped file, or NULL when not counting */
static atomic_ullong swaps;
static int64_t firstSwapNs = -1;
static int64_t firstSwapCpuNs = -1;
/* The watched spot, or -1 when none is watched. */
static int watchX = -1;
static int watchY = -1;
static unsigned long watchedPixel;
static unsigned long long pixelSince;
static int exitAfterFirst;

static int64_t Nanoseconds(clockid_t clock) {
    struct timespec now;
    clock_gettime(clock, &now);
    return (int64_t)now.tv_sec * 1000000000 + now.tv_nsec;
}

static void* RealDlsym(void* handle, const char* name) {
    if (!realDlsym) {
        realDlsym = (DlsymFn)dlvsym(RTLD_NEXT, "dlsym", "GLIBC_2.34");
        if (!realDlsym) {
            realDlsym = (DlsymFn)dlvsym(RTLD_NEXT, "dlsym", "GLIBC_2.2.5");
        }
    }
    return realDlsym(handle, name);
}

static void WriteLine(void) {
    if (!line) {
        return;
    }
    char text[LINE_SIZE];
    int length = snprintf(text, sizeof text, "swaps %llu first_swap_ns %lld first_swap_cpu_ns %lld",
                          (unsigned long long)atomic_load(&swaps), (long long)firstSwapNs,
                          (long long)firstSwapCpuNs);
    if (pixelSince > 0) {
        length += snprintf(text + length, sizeof text - length, " pixel %06lx pixel_since %llu",
                           watchedPixel, pixelSince);
    }
    /* Fixed width, padded with spaces, so a shorter line leaves nothing behind. */
    memset(text + length, ' ', LINE_SIZE - 1 - length);
    text[LINE_SIZE - 1] = '\n';
    memcpy(line, text, LINE_SIZE);
}

static void Counted(void) {
    if (atomic_fetch_add(&swaps, 1) == 0) {
        firstSwapNs = Nanoseconds(CLOCK_MONOTONIC);
        firstSwapCpuNs = Nanoseconds(CLOCK_PROCESS_CPUTIME_ID);
    }
    WriteLine();
}

static int IgnoreXError(Display* display, XErrorEvent* error) {
    (void)display;
    (void)error;
    return 0;
}

/* Reads the watched spot of the window after a swap; a spot outside the
 * window reads as nothing (and the X error it raises is not the program's). */
static void Watch(void* display, unsigned long drawable) {
    if (watchX < 0 || !line) {
        return;
    }
    XErrorHandler previous = XSetErrorHandler(IgnoreXError);
    XImage* image = XGetImage((Display*)display, (Drawable)drawable, watchX, watchY, 1, 1,
                              AllPlanes, ZPixmap);
    XSync((Display*)display, False);
    XSetErrorHandler(previous);
    if (!image) {
        return;
    }
    unsigned long pixel = XGetPixel(image, 0, 0);
    XDestroyImage(image);
    if (pixelSince == 0 || pixel != watchedPixel) {
        watchedPixel = pixel;
        pixelSince = atomic_load(&swaps);
        WriteLine();
    }
}

/* exit(), not _exit(): the line is flushed (Close) and a profiler writes its
 * figures out at the program's end. */
static void ExitIfAsked(void) {
    if (exitAfterFirst) {
        exit(0);
    }
}

void glXSwapBuffers(void* display, unsigned long drawable) {
    if (!realGlxSwap) {
        realGlxSwap = (GlxSwapFn)RealDlsym(RTLD_NEXT, "glXSwapBuffers");
    }
    Counted();
    if (realGlxSwap) {
        realGlxSwap(display, drawable);
    }
    Watch(display, drawable);
    ExitIfAsked();
}

unsigned eglSwapBuffers(void* display, void* surface) {
    if (!realEglSwap) {
        realEglSwap = (EglSwapFn)RealDlsym(RTLD_NEXT, "eglSwapBuffers");
    }
    Counted();
    unsigned done = realEglSwap ? realEglSwap(display, surface) : 0;
    ExitIfAsked();
    return done;
}

/* The counting version of a swap function found under name, or found itself. */
static void* Swapping(const char* name, void* found) {
    if (found && strcmp(name, "glXSwapBuffers") == 0) {
        realGlxSwap = (GlxSwapFn)found;
        return (void*)glXSwapBuffers;
    }
    if (found && strcmp(name, "eglSwapBuffers") == 0) {
        realEglSwap = (EglSwapFn)found;
        return (void*)eglSwapBuffers;
    }
    return found;
}

void* glXGetProcAddress(const char* name) {
    if (!realGlxGetProc) {
        realGlxGetProc = (GetProcFn)RealDlsym(RTLD_NEXT, "glXGetProcAddress");
    }
    return Swapping(name, realGlxGetProc ? realGlxGetProc(name) : NULL);
}

void* glXGetProcAddressARB(const char* name) {
    if (!realGlxGetProcArb) {
        realGlxGetProcArb = (GetProcFn)RealDlsym(RTLD_NEXT, "glXGetProcAddressARB");
    }
    return Swapping(name, realGlxGetProcArb ? realGlxGetProcArb(name) : NULL);
}

void* dlsym(void* handle, const char* name) {
    void* found = RealDlsym(handle, name);
    if (found && strcmp(name, "glXGetProcAddress") == 0) {
        realGlxGetProc = (GetProcFn)found;
        return (void*)glXGetProcAddress;
    }
    if (found && strcmp(name, "glXGetProcAddressARB") == 0) {
        realGlxGetProcArb = (GetProcFn)found;
        return (void*)glXGetProcAddressARB;
    }
    return Swapping(name, found);
}

__attribute__((constructor)) static void Open(void) {
    exitAfterFirst = getenv("BRINDLEWICK_SWAP_EXIT") != NULL;
    const char* path = getenv("BRINDLEWICK_SWAP_FILE");
    if (!path || !*path) {
        return;
    }
    int file = open(path, O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (file < 0) {
        return;
    }
    if (ftruncate(file, LINE_SIZE) == 0) {
        void* mapped = mmap(NULL, LINE_SIZE, PROT_READ | PROT_WRITE, MAP_SHARED, file, 0);
        line = mapped == MAP_FAILED ? NULL : (char*)mapped;
    }
    close(file);
    const char* watch = getenv("BRINDLEWICK_SWAP_WATCH");
    if (watch && sscanf(watch, "%d,%d", &watchX, &watchY) != 2) {
        watchX = watchY = -1;
    }
    WriteLine();
}

__attribute__((destructor)) static void Close(void) {
    if (line) {
        WriteLine();
        msync(line, LINE_SIZE, MS_SYNC);
    }
}
