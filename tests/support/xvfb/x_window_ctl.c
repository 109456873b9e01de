/* What a window manager would do to a test window, on a display that has
 * none:
 *   x_window_ctl close WINDOW-ID   a WM_DELETE_WINDOW message (the close button)
 *   x_window_ctl unfocus           the keyboard focus goes to the root window */
#include <X11/Xlib.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

int main(int argc, char** argv) {
    int closing = argc == 3 && strcmp(argv[1], "close") == 0;
    int unfocus = argc == 2 && strcmp(argv[1], "unfocus") == 0;
    if (!closing && !unfocus) {
        fprintf(stderr, "usage: x_window_ctl close WINDOW-ID | unfocus\n");
        return 2;
    }
    Display* display = XOpenDisplay(NULL);
    if (!display) {
        fprintf(stderr, "x_window_ctl: no display\n");
        return 1;
    }
    if (closing) {
        Window window = (Window)strtoul(argv[2], NULL, 0);
        XEvent event;
        memset(&event, 0, sizeof event);
        event.xclient.type = ClientMessage;
        event.xclient.window = window;
        event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
        event.xclient.format = 32;
        event.xclient.data.l[0] = (long)XInternAtom(display, "WM_DELETE_WINDOW", False);
        event.xclient.data.l[1] = CurrentTime;
        XSendEvent(display, window, False, NoEventMask, &event);
    } else {
        XSetInputFocus(display, DefaultRootWindow(display), RevertToNone, CurrentTime);
    }
    XFlush(display);
    XCloseDisplay(display);
    return 0;
}
