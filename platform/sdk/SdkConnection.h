#pragma once
#include <functional>
#include <utility>

// One handler's place on a signal. Its owner keeps it as long as it wants the notices;
// dropping it (or Disconnect) takes the handler off. Safe after the signal is gone.
class SdkConnection {
public:
    SdkConnection() = default;
    explicit SdkConnection(std::function<void()> disconnect) : disconnect_(std::move(disconnect)) {}
    SdkConnection(SdkConnection&& other) noexcept : disconnect_(std::exchange(other.disconnect_, nullptr)) {}
    SdkConnection& operator=(SdkConnection&& other) noexcept {
        if (this != &other) {
            Disconnect();
            disconnect_ = std::exchange(other.disconnect_, nullptr);
        }
        return *this;
    }
    SdkConnection(const SdkConnection&) = delete;
    SdkConnection& operator=(const SdkConnection&) = delete;
    ~SdkConnection() { Disconnect(); }

    void Disconnect() {
        if (auto d = std::exchange(disconnect_, nullptr)) d();
    }
    bool connected() const { return static_cast<bool>(disconnect_); }

private:
    std::function<void()> disconnect_;
};
