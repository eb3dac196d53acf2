#include "support/MessageCatcher.h"

#include <QStringList>

namespace r13::test {

MessageCatcher::MessageCatcher()
{
    m_previous = ui::setMessageHandler([this](ui::MessageKind kind, const QString &text) {
        m_messages.append({kind, text});
        if (m_callback)
            m_callback(m_messages.constLast());
    });
}

MessageCatcher::~MessageCatcher()
{
    ui::setMessageHandler(std::move(m_previous));
}

QStringList MessageCatcher::texts() const
{
    QStringList result;
    for (const Message &message : m_messages)
        result.append(message.text);
    return result;
}

MessageCatcher::Message MessageCatcher::last() const
{
    return m_messages.isEmpty() ? Message{ui::MessageKind::Information, QString()} : m_messages.constLast();
}

} // namespace r13::test
