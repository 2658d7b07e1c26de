/*
 * Combines a line edit, its frame and a completer over a string list that the field fills itself.
 * Typing narrows the list to the matches of the text, while the trailing action and the open key
 * ask for the whole list; both go through suggest(). Typed and picked texts leave by the same
 * signal.
 */
#include "features/financial/bank_select_field.h"

#include "core/theme/app_colors.h"
#include "core/widgets/fields/app_field_frame.h"
#include "core/widgets/fields/completion_list_placement.h"
#include "core/widgets/fields/picker_open_key.h"
#include "core/widgets/fields/suggestion_list_look.h"
#include "core/widgets/foundation/app_icons.h"
#include "features/financial/models/brazilian_banks.h"

#include <QAbstractItemView>
#include <QAction>
#include <QCompleter>
#include <QLineEdit>
#include <QStringListModel>
#include <QVBoxLayout>

namespace oravela {

BankSelectField::BankSelectField(const QString& bankName, const QString& label, QWidget* parent)
    : QWidget(parent)
    , m_edit(new QLineEdit(bankName))
    , m_frame(new AppFieldFrame(label, m_edit, this))
    , m_showAll(
          m_edit->addAction(appIcon(AppIconKind::dropDown, appColors().inkMuted, 22), QLineEdit::TrailingPosition))
    , m_suggestions(new QStringListModel(this))
    , m_completer(new QCompleter(m_suggestions, this))
{
    setObjectName(QStringLiteral("bankSelectField"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_frame);
    setFocusProxy(m_edit);
    m_edit->setObjectName(QStringLiteral("bankSelectEdit"));
    m_edit->setPlaceholderText(QStringLiteral("Selecione ou digite"));
    m_showAll->setObjectName(QStringLiteral("bankSelectShowAll"));
    m_showAll->setToolTip(QStringLiteral("Ver bancos"));
    // The list is already the matches; the completer only shows them and takes the pick.
    m_completer->setCompletionMode(QCompleter::UnfilteredPopupCompletion);
    m_completer->setMaxVisibleItems(8);
    applySuggestionListLook(m_completer);
    m_edit->setCompleter(m_completer);
    CompletionListPlacement::keepInView(m_completer);
    // The edit is not visible yet, so this fills the list without opening it.
    suggest(false);

    connect(m_edit, &QLineEdit::textEdited, this, [this](const QString& text) {
        suggest(false);
        Q_EMIT textChanged(text);
    });
    const auto showAll = [this] {
        m_edit->setFocus(Qt::OtherFocusReason);
        suggest(true);
    };
    connect(m_showAll, &QAction::triggered, this, showAll);
    new PickerOpenKey(m_edit, showAll);
    connect(m_completer, qOverload<const QString&>(&QCompleter::activated), this, [this](const QString& bank) {
        // setText() emits no textEdited, so the pick refreshes the list and reports itself;
        // suggest() is not used here because it would open the popup again.
        m_edit->setText(bank);
        m_suggestions->setStringList(bankSuggestions(bank, false));
        Q_EMIT textChanged(bank);
    });
}

QString BankSelectField::text() const { return m_edit->text(); }

QStringList BankSelectField::suggestions() const { return m_suggestions->stringList(); }

void BankSelectField::suggest(bool showAll)
{
    m_suggestions->setStringList(bankSuggestions(m_edit->text(), showAll));
    // A hidden edit or an empty list opens no popup; the model has been refreshed all the same.
    if (!m_edit->isVisible() || m_suggestions->rowCount() == 0)
        return;
    // The popup is at most 420 wide: an edit of 600 gets 420, one of 300 gets 300. The rectangle
    // is in the edit's own coordinates.
    const QRect under(0, 0, std::min(420, m_edit->width()), m_edit->height());
    m_completer->complete(under);
}

} // namespace oravela

#include "moc_bank_select_field.cpp"
