#pragma once

#include <QApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>

namespace r13::test {

// What whenModalShown reports back: whether the callback ran. The watch ends with the last copy
// of this object, so that a window it still waits for cannot be taken from a later test.
class ModalWatch {
public:
    bool fired() const { return *m_fired; }
    std::shared_ptr<bool> flag() const { return m_fired; }
    void watchWith(QTimer *timer)
    {
        m_timer = std::shared_ptr<QTimer>(timer, [guard = QPointer<QTimer>(timer)](QTimer *) {
            if (guard)
                stop(guard);
        });
    }
    static void stop(QTimer *timer)
    {
        timer->stop();
        timer->deleteLater();
    }

private:
    std::shared_ptr<bool> m_fired = std::make_shared<bool>(false);
    std::shared_ptr<QTimer> m_timer;
};

// Waits for the window as long as it takes (two minutes at most): a slow machine may turn the
// event loop any number of times while a request runs.
constexpr int UntilShown = -1;

// Runs callback on the next modal window of type T once it is shown, from a zero timer inside
// its nested event loop, the way Qt's own dialog tests answer dialogs. The callback closes the
// window (accept(), reject(), a click). A window that is not expected is given up after
// maxPolls event-loop turns, or when the watch ends; check fired() afterwards.
template <class T> ModalWatch whenModalShown(std::function<void(T *)> callback, int maxPolls = UntilShown)
{
    ModalWatch watch;
    auto *timer = new QTimer(QCoreApplication::instance());
    timer->setInterval(0);
    auto polls = std::make_shared<int>(0);
    auto waiting = std::make_shared<QElapsedTimer>();
    waiting->start();
    std::shared_ptr<bool> fired = watch.flag();
    QObject::connect(timer, &QTimer::timeout, timer,
                     [timer, polls, waiting, fired, callback = std::move(callback), maxPolls] {
                         T *window = qobject_cast<T *>(QApplication::activeModalWidget());
                         if (window && window->isVisible()) {
                             ModalWatch::stop(timer);
                             *fired = true;
                             callback(window);
                         } else if (maxPolls == UntilShown ? waiting->hasExpired(120000)
                                                           : ++*polls >= maxPolls) {
                             ModalWatch::stop(timer);
                         }
                     });
    watch.watchWith(timer);
    timer->start();
    return watch;
}

} // namespace r13::test
