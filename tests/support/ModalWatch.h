#pragma once

#include <QApplication>
#include <QElapsedTimer>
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

// Waits for the window as long as it takes (two minutes at most): a slow machine may turn the
// event loop any number of times while a request runs.
constexpr int UntilShown = -1;

// Runs callback on the next modal window of type T once it is shown, from a zero timer inside
// its nested event loop, the way Qt's own dialog tests answer dialogs. The callback closes the
// window (accept(), reject(), a click). A window that is not expected is given up after
// maxPolls event-loop turns, so that it cannot catch a later test's window; check fired()
// afterwards.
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
                             timer->stop();
                             timer->deleteLater();
                             *fired = true;
                             callback(window);
                         } else if (maxPolls == UntilShown ? waiting->hasExpired(120000)
                                                           : ++*polls >= maxPolls) {
                             timer->stop();
                             timer->deleteLater();
                         }
                     });
    timer->start();
    return watch;
}

} // namespace r13::test
