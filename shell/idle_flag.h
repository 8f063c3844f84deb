// A dirty flag of the idle work. Qt has no idle event: setting a flag to a
// value other than zero arms a zero-time single-shot timer, which runs the
// idle pass once the events queued before it have been handled. Any number of
// requests before that pass cost one pass.
#pragma once

#include <QTimer>

namespace quorin {

template <class T>
class TIdleFlag {
public:
    TIdleFlag(QTimer& Timer, T Value) : timer(Timer), value(Value) {}
    TIdleFlag(const TIdleFlag&) = delete;

    TIdleFlag& operator=(T Value) {
        value = Value;
        if (value != T{} && !timer.isActive()) timer.start();
        return *this;
    }
    TIdleFlag& operator=(const TIdleFlag& Other) { return *this = Other.value; }
    operator T() const { return value; }

private:
    QTimer& timer;
    T value;
};

}  // namespace quorin
