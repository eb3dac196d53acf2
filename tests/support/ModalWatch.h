#pragma once

#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>

namespace r13::test {

// What whenModalShown reports back: whether the callback ran.
class ModalWatch {
public:
    bool fired() const { return *m_fired; }
    std::shared_ptr<bool> flag() const { return m_fired; }

private:
    std::shared_ptr<bool> m_fired = std::make_shared<bool>(false);
};

// Runs callback on the next modal window of type T once it is shown, from a zero timer inside
// its nested event loop, the way Qt's own dialog tests answer dialogs. The callback closes the
// window (accept(), reject(), a click). Gives up after maxPolls event-loop turns so that a
// window that never comes cannot hang the test; check fired() afterwards.
template <class T> ModalWatch whenModalShown(std::function<void(T *)> callback, int maxPolls = 100000)
{
    ModalWatch watch;
    auto *timer = new QTimer(QCoreApplication::instance());
    timer->setInterval(0);
    auto polls = std::make_shared<int>(0);
    std::shared_ptr<bool> fired = watch.flag();
    QObject::connect(timer, &QTimer::timeout, timer,
                     [timer, polls, fired, callback = std::move(callback), maxPolls] {
                         T *window = qobject_cast<T *>(QApplication::activeModalWidget());
                         if (window && window->isVisible()) {
                             timer->stop();
                             timer->deleteLater();
                             *fired = true;
                             callback(window);
                         } else if (++*polls >= maxPolls) {
                             timer->stop();
                             timer->deleteLater();
                         }
                     });
    timer->start();
    return watch;
}

} // namespace r13::test
