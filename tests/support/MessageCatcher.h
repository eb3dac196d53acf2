#pragma once

#include "ui/Messages.h"

#include <QList>
#include <QString>
#include <functional>

namespace r13::test {

// While it lives, every showMessage call is recorded and answered OK at once instead of
// opening a message box. Restores the previous handler when destroyed.
class MessageCatcher {
public:
    struct Message {
        ui::MessageKind kind;
        QString text;
    };

    MessageCatcher();
    ~MessageCatcher();
    MessageCatcher(const MessageCatcher &) = delete;
    MessageCatcher &operator=(const MessageCatcher &) = delete;

    const QList<Message> &messages() const { return m_messages; }
    int count() const { return int(m_messages.size()); }
    QStringList texts() const;
    // The last message; an Information message with empty text when there was none.
    Message last() const;
    void clear() { m_messages.clear(); }

    // Runs while the "message box" is open, after the message is recorded: the place to act
    // as if the user did something during the nested loop of a real message box.
    void onMessage(std::function<void(const Message &)> callback) { m_callback = std::move(callback); }

private:
    QList<Message> m_messages;
    std::function<void(const Message &)> m_callback;
    ui::MessageHandler m_previous;
};

} // namespace r13::test
