/// The notification service: a channel, notifications with a fire time, cancel all. The
/// desktop one keeps what is scheduled on a timer thread of its own and, when each is due,
/// shows it through the session's notification service (libnotify, loaded when the machine
/// has it) or, without one, writes it to the log. Fire times are of the device clock.
#pragma once
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/Math.h"

namespace vosk {

struct NotificationChannel {
    std::string id, name, description;
    int importance = 0;
};

struct LocalNotification {
    std::string title, text, smallIcon;
    std::chrono::system_clock::time_point fireTime;
    std::string channelId;
    std::optional<engine::Color> color;
};

class NotificationService {
public:
    virtual ~NotificationService() = default;
    virtual void RegisterChannel(const NotificationChannel& channel) = 0;
    virtual void SendNotification(const LocalNotification& notification) = 0;
    virtual void CancelAllNotifications() = 0;
};

class DesktopNotifications : public NotificationService {
public:
    DesktopNotifications();
    ~DesktopNotifications() override;
    void RegisterChannel(const NotificationChannel& channel) override;
    void SendNotification(const LocalNotification& notification) override;
    void CancelAllNotifications() override;

private:
    void Run();
    void Deliver(const LocalNotification& n);

    std::mutex mutex_;
    std::condition_variable wake_;
    std::vector<LocalNotification> pending_;
    std::vector<NotificationChannel> channels_;
    bool stop_ = false;
    std::thread thread_;
};

}  // namespace vosk
