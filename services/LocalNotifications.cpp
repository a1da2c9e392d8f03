/*
 * Holds scheduled notifications in one list and shows them from a timer thread when their fire
 * time comes. The public methods only change the lists under mutex_; Run, on that thread, sleeps
 * until the earliest fire time, takes the entry out and hands it to Deliver with the lock
 * released. Destruction stops the thread and drops what is still waiting.
 */
#include "services/LocalNotifications.h"

#include <dlfcn.h>

#include <algorithm>

#include "platform/core/Log.h"

namespace vosk {

namespace {

// libnotify is taken at run time, so the game builds and runs where it is not installed.
struct Libnotify {
    using InitFn = int (*)(const char*);
    using NewFn = void* (*)(const char*, const char*, const char*);
    using ShowFn = int (*)(void*, void**);
    using UnrefFn = void (*)(void*);
    InitFn init = nullptr;
    NewFn make = nullptr;
    ShowFn show = nullptr;
    UnrefFn unref = nullptr;
    bool ready = false;

    // The three needed symbols are tested before init is called, so a partly loaded library leaves
    // ready false.
    Libnotify() {
        void* lib = dlopen("libnotify.so.4", RTLD_NOW | RTLD_LOCAL);
        if (!lib) return;
        void* gobject = dlopen("libgobject-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
        init = reinterpret_cast<InitFn>(dlsym(lib, "notify_init"));
        make = reinterpret_cast<NewFn>(dlsym(lib, "notify_notification_new"));
        show = reinterpret_cast<ShowFn>(dlsym(lib, "notify_notification_show"));
        if (gobject) unref = reinterpret_cast<UnrefFn>(dlsym(gobject, "g_object_unref"));
        // notify_init fails without a session bus or notification server.
        ready = init && make && show && init("Vosk");
    }
};

Libnotify& Notify() {
    static Libnotify n;  // made on the timer thread, the only one that shows notifications
    return n;
}

}  // namespace

// thread_ is declared last in the class, so the mutex, the lists and the flag exist before Run
// first touches them.
DesktopNotifications::DesktopNotifications() : thread_([this] { Run(); }) {}

DesktopNotifications::~DesktopNotifications() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

void DesktopNotifications::RegisterChannel(const NotificationChannel& channel) {
    std::lock_guard lock(mutex_);
    for (NotificationChannel& c : channels_)
        if (c.id == channel.id) {
            c = channel;
            return;
        }
    channels_.push_back(channel);
}

void DesktopNotifications::SendNotification(const LocalNotification& notification) {
    {
        std::lock_guard lock(mutex_);
        pending_.push_back(notification);
    }
    wake_.notify_all();
}

// Run is not woken: at the old time it finds the list changed and waits again. One already taken
// out for Deliver still appears.
void DesktopNotifications::CancelAllNotifications() {
    std::lock_guard lock(mutex_);
    pending_.clear();
}

void DesktopNotifications::Run() {
    std::unique_lock lock(mutex_);
    while (!stop_) {
        if (pending_.empty()) {
            wake_.wait(lock);
            continue;
        }
        // With entries for 10:05 and 10:02 it waits for 10:02; equal times go in the order they
        // were sent.
        auto next = std::min_element(pending_.begin(), pending_.end(),
                                     [](auto& a, auto& b) { return a.fireTime < b.fireTime; });
        if (next->fireTime > std::chrono::system_clock::now()) {
            wake_.wait_until(lock, next->fireTime);
            continue;  // a cancel, a new one or the stop may have come meanwhile
        }
        // Copied and erased before the lock opens, since a send or cancel during Deliver could
        // invalidate the iterator.
        LocalNotification due = *next;
        pending_.erase(next);
        lock.unlock();
        Deliver(due);
        lock.lock();
    }
}

void DesktopNotifications::Deliver(const LocalNotification& n) {
    Libnotify& lib = Notify();
    if (lib.ready) {
        if (void* shown = lib.make(n.title.c_str(), n.text.c_str(), nullptr)) {
            lib.show(shown, nullptr);
            if (lib.unref) lib.unref(shown);
            return;
        }
    }
    engine::Debug::Log("Notification: " + n.title + ": " + n.text);
}

}  // namespace vosk
