#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <type_traits>
#include <utility>

// No exception ever crosses Qt code. Every event handler runs through Guard, which catches what
// leaves it and shows the message in a modal message box captioned "Tarnel", as the application's
// default handler; then the event loop goes on.
namespace tarnel::controls {

inline constexpr char kMessageCaption[] = "Tarnel";

// Receives the message of an exception that left a handler, and the reason it carries nested in
// it (empty when it has none). The default shows the modal box, the reason below the message.
using ErrorSink = std::function<void(const QString& message, const QString& reason)>;

// Replaces where messages go and returns what was there before; an empty sink restores the box.
// Tests use it to read the message instead of showing a modal box.
ErrorSink SetErrorSink(ErrorSink sink);

// Shows message as an error in the modal box (or hands it to the sink set).
void ShowErrorMessage(const QString& message, const QString& reason = {});

// Reports the exception being handled. Call it only inside a catch block. An exception thrown
// with std::throw_with_nested keeps its own message; the nested one's is its reason.
void ReportCurrentException();

// A callable that runs f with the leading arguments f takes and reports anything f throws. Its
// call operator only exists for argument lists f accepts, so Qt can connect a signal to a slot
// that takes fewer arguments than the signal carries.
template <typename F>
class Guarded {
  public:
    explicit Guarded(F f) : f_(std::move(f)) {}

    template <typename... Args>
    auto operator()(Args&&... args) const
        -> decltype(void(std::invoke(std::declval<F&>(), std::forward<Args>(args)...))) {
        try {
            std::invoke(f_, std::forward<Args>(args)...);
        } catch (...) {
            ReportCurrentException();
        }
    }

  private:
    mutable F f_;
};

template <typename F>
Guarded<std::decay_t<F>> Guard(F&& f) {
    return Guarded<std::decay_t<F>>(std::forward<F>(f));
}

// Runs f now, reporting anything it throws. For handlers Qt calls through virtual functions
// (closeEvent and the like) rather than through a connection.
template <typename F>
void RunGuarded(F&& f) {
    Guard(std::forward<F>(f))();
}

// QObject::connect with the slot run through Guard. slot is a member function of receiver or
// any callable; receiver is also the connection's context.
template <typename Sender, typename Signal, typename Receiver, typename Slot>
QMetaObject::Connection GuardedConnect(const Sender* sender, Signal signal, Receiver* receiver,
                                       Slot slot, Qt::ConnectionType type = Qt::AutoConnection) {
    if constexpr (std::is_member_function_pointer_v<Slot>) {
        return QObject::connect(sender, signal, receiver, Guard(std::bind_front(slot, receiver)),
                                type);
    } else {
        return QObject::connect(sender, signal, receiver, Guard(std::move(slot)), type);
    }
}

}  // namespace tarnel::controls
