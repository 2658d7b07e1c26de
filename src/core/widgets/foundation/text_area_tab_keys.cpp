#include "core/widgets/foundation/text_area_tab_keys.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace oravela {

namespace {

// Types a tab into the editable text field `watched`; false when it is none.
bool textAreaTabKeysInsertTab(QObject* watched)
{
    if (auto* rich = qobject_cast<QTextEdit*>(watched); rich && !rich->isReadOnly()) {
        rich->textCursor().insertText(QStringLiteral("\t"));
        return true;
    }
    if (auto* plain = qobject_cast<QPlainTextEdit*>(watched); plain && !plain->isReadOnly()) {
        plain->textCursor().insertText(QStringLiteral("\t"));
        return true;
    }
    return false;
}

void textAreaTabKeysMoveFocus(QObject* watched)
{
    if (auto* rich = qobject_cast<QTextEdit*>(watched))
        rich->setTabChangesFocus(true);
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(watched))
        plain->setTabChangesFocus(true);
}

} // namespace

void TextAreaTabKeys::install() { QCoreApplication::instance()->installEventFilter(this); }

bool TextAreaTabKeys::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() != Qt::Key_Tab && key->key() != Qt::Key_Backtab)
        return false;
    if (key->modifiers() & Qt::ControlModifier)
        return key->key() == Qt::Key_Tab && textAreaTabKeysInsertTab(watched);
    // The field then leaves the key to the focus chain instead of typing it.
    textAreaTabKeysMoveFocus(watched);
    return false;
}

} // namespace oravela

#include "moc_text_area_tab_keys.cpp"
