#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "platform/sdk/SdkConnection.h"

// A notification of a local service: handlers run in the order added, each as long as
// its connection is kept. The services emit only from the main thread (from the frame
// loop's dispatch), so a handler may call back into its service. Emit runs over the list
// as it stood at the start, so a handler that subscribes another one affects only later
// notices; a handler disconnected meanwhile is skipped.
template <class... Args>
class SdkSignal {
public:
    using Handler = std::function<void(Args...)>;

    [[nodiscard]] SdkConnection Subscribe(Handler handler) {
        uint64_t id = state_->nextId++;
        state_->handlers.push_back({id, std::make_shared<Handler>(std::move(handler))});
        std::weak_ptr<State> weak = state_;
        return SdkConnection([weak, id] {
            if (auto state = weak.lock()) std::erase_if(state->handlers, [id](const Entry& e) { return e.id == id; });
        });
    }
    void Clear() { state_->handlers.clear(); }
    size_t size() const { return state_->handlers.size(); }
    bool empty() const { return state_->handlers.empty(); }

    void Emit(Args... args) const {
        std::vector<Entry> snapshot = state_->handlers;
        std::shared_ptr<State> keep = state_;
        for (const Entry& e : snapshot) {
            if (!Live(*keep, e.id)) continue;
            (*e.handler)(args...);
        }
    }

private:
    struct Entry {
        uint64_t id;
        std::shared_ptr<Handler> handler;
    };
    struct State {
        std::vector<Entry> handlers;
        uint64_t nextId = 1;
    };
    static bool Live(const State& s, uint64_t id) {
        for (const Entry& e : s.handlers)
            if (e.id == id) return true;
        return false;
    }
    std::shared_ptr<State> state_ = std::make_shared<State>();
};
