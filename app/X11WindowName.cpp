// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/X11WindowName.h"

#include <QGuiApplication>
#include <QWidget>

#ifdef BRUMO_WITH_X11
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#endif

namespace brumo {
namespace {

#ifdef BRUMO_WITH_X11
// Both methods work on WM_NAME through Xlib, over the connection Qt already holds, and return
// early when there is no X11 display or the widget has no native window.
Display* X11Display() {
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 != nullptr ? x11->display() : nullptr;
}
#endif

}  // namespace

void X11WindowName::Write(QWidget& window, const QString& title) {
#ifdef BRUMO_WITH_X11
    Display* display = X11Display();
    // Tested before winId(), which would itself create the native window.
    if (display == nullptr || !window.testAttribute(Qt::WA_WState_Created)) return;
    QByteArray utf8 = title.toUtf8();
    // Points into utf8's own buffer, so utf8 must outlive the conversion.
    char* list[] = {utf8.data()};
    XTextProperty property{};
    // Success, or the number of characters no charset of compound text holds
    // (written as the default character): either way a valid name.
    if (Xutf8TextListToTextProperty(display, list, 1, XCompoundTextStyle, &property) < Success) {
        return;
    }
    XSetWMName(display, static_cast<Window>(window.winId()), &property);
    XFree(property.value);
    // Xlib only queues the change; the flush sends it now instead of at some later request.
    XFlush(display);
#else
    (void)window;
    (void)title;
#endif
}

QString X11WindowName::Read(QWidget& window) {
#ifdef BRUMO_WITH_X11
    Display* display = X11Display();
    if (display == nullptr || !window.testAttribute(Qt::WA_WState_Created)) return {};
    XTextProperty property{};
    if (XGetWMName(display, static_cast<Window>(window.winId()), &property) == 0) return {};
    char** list = nullptr;
    int count = 0;
    QString name;
    // A positive result still gives a list, with some characters replaced; only negative values
    // are errors.
    if (Xutf8TextPropertyToTextList(display, &property, &list, &count) >= Success && count > 0) {
        name = QString::fromUtf8(list[0]);
    }
    // The list and its strings are one Xlib allocation, apart from property.value; name already
    // holds its own copy.
    if (list != nullptr) XFreeStringList(list);
    XFree(property.value);
    return name;
#else
    (void)window;
    return {};
#endif
}

}  // namespace brumo
