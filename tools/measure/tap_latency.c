/* How long a tap takes to show, measured from outside the program as a player's eye would: a
 * button press and release sent through XTest at a point of a window, then the window's pixels
 * around that point read again and again until they change. Each round taps the same point
 * twice (a tile selected, then let go), waiting for the picture to settle in between.
 *
 * usage: tap_latency WINDOW_ID X Y [ROUNDS]
 * prints one line per tap (milliseconds) and then the median; -1 for a tap nothing answered
 * within two seconds.
 * build: cc -O2 -o tap_latency tools/measure/tap_latency.c -lX11 -lXtst */
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

static double NowMs(void)
{
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

static void SleepMs(double ms)
{
    struct timespec t = {(time_t)(ms / 1000), (long)((ms - (time_t)(ms / 1000) * 1000) * 1e6)};
    nanosleep(&t, NULL);
}

/* The region's pixels, or NULL. */
static XImage* Grab(Display* d, Window w, int x, int y, int size)
{
    return XGetImage(d, w, x - size / 2, y - size / 2, (unsigned)size, (unsigned)size, AllPlanes, ZPixmap);
}

static int Same(XImage* a, XImage* b)
{
    return a && b && a->height == b->height && a->bytes_per_line == b->bytes_per_line &&
           memcmp(a->data, b->data, (size_t)a->bytes_per_line * (size_t)a->height) == 0;
}

static int Compare(const void* a, const void* b)
{
    double x = *(const double*)a, y = *(const double*)b;
    return x < y ? -1 : x > y;
}

int main(int argc, char** argv)
{
    if (argc < 4) {
        fprintf(stderr, "usage: %s WINDOW_ID X Y [ROUNDS]\n", argv[0]);
        return 2;
    }
    Window w = (Window)strtoul(argv[1], NULL, 0);
    int x = atoi(argv[2]), y = atoi(argv[3]), rounds = argc > 4 ? atoi(argv[4]) : 10;
    const int size = 64;
    Display* d = XOpenDisplay(NULL);
    if (!d) return 1;
    double* ms = calloc((size_t)rounds * 2, sizeof *ms);
    int n = 0;
    for (int i = 0; i < rounds * 2; ++i) {
        SleepMs(700); /* the picture settles and the game goes back to rest */
        XImage* before = Grab(d, w, x, y, size);
        if (!before) return 1;
        int rx, ry;
        Window child;
        XTranslateCoordinates(d, w, DefaultRootWindow(d), x, y, &rx, &ry, &child);
        XTestFakeMotionEvent(d, -1, rx, ry, CurrentTime);
        double t0 = NowMs();
        XTestFakeButtonEvent(d, 1, True, CurrentTime);
        XTestFakeButtonEvent(d, 1, False, CurrentTime);
        XFlush(d);
        double took = -1;
        while (NowMs() - t0 < 2000) {
            XImage* now = Grab(d, w, x, y, size);
            int same = Same(before, now);
            if (now) XDestroyImage(now);
            if (!same) {
                took = NowMs() - t0;
                break;
            }
        }
        XDestroyImage(before);
        printf("%.2f\n", took);
        ms[n++] = took;
    }
    qsort(ms, (size_t)n, sizeof *ms, Compare);
    printf("median %.2f ms over %d taps\n", ms[n / 2], n);
    free(ms);
    XCloseDisplay(d);
    return 0;
}
