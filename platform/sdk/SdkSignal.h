#pragma once
#include <functional>
#include <utility>
#include <vector>

// A notification of a local service: handlers are added once and run in the order added.
// The services emit only from the main thread (from the frame loop's dispatch), so a
// handler may call back into its service. Emit runs over the list as it stood at the
// start, so a handler that subscribes another one affects only later notices.
template <class... Args>
class SdkSignal {
public:
    using Handler = std::function<void(Args...)>;

    void Subscribe(Handler handler) { handlers_.push_back(std::move(handler)); }
    void Clear() { handlers_.clear(); }
    size_t size() const { return handlers_.size(); }
    bool empty() const { return handlers_.empty(); }

    void Emit(Args... args) const {
        std::vector<Handler> snapshot = handlers_;
        for (const Handler& h : snapshot) h(args...);
    }

private:
    std::vector<Handler> handlers_;
};
