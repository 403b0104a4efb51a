#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace tarnel::test {

// Sets test seams and puts back, when it goes, what each held before, last set first, so that
// no test leaves its choice behind for the next one. A seam is a setter that takes the new value
// and returns the one it replaces.
class SeamGuard {
  public:
    SeamGuard() = default;
    template <typename Value, typename Given>
    SeamGuard(Value (*set)(Value), Given&& value) {
        Set(set, std::forward<Given>(value));
    }
    ~SeamGuard() { Restore(); }
    SeamGuard(const SeamGuard&) = delete;
    SeamGuard& operator=(const SeamGuard&) = delete;

    template <typename Value, typename Given>
    void Set(Value (*set)(Value), Given&& value) {
        Value previous = set(Value(std::forward<Given>(value)));
        restores_.push_back(
            [set, previous = std::move(previous)]() mutable { set(std::move(previous)); });
    }

    // Anything else to undo when the guard goes, such as a change of the current folder.
    void OnRestore(std::function<void()> restore) { restores_.push_back(std::move(restore)); }

    // Puts every seam back now.
    void Restore() {
        while (!restores_.empty()) {
            restores_.back()();
            restores_.pop_back();
        }
    }

  private:
    std::vector<std::function<void()>> restores_;
};

}  // namespace tarnel::test
