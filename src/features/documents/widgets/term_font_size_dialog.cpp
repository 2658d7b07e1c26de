/*
 * Lets the user pick a font size from chips or type one, and closes with the result as text. Chips
 * and the remove button call closeWith() directly, while the typed size goes through apply() and
 * customSizeError() first. pick() opens the dialog and turns its answer into an optional text, in
 * which empty and absent mean different things.
 */
#include "features/documents/widgets/term_font_size_dialog.h"

#include "core/widgets/buttons/app_action_chip.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/dialogs/app_dialog_title.h"
#include "core/widgets/dialogs/dialog_actions.h"
#include "core/widgets/dialogs/dialog_metrics.h"
#include "core/widgets/fields/app_field_frame.h"
#include "core/widgets/foundation/flow_layout.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace oravela {

namespace {

// Chips skip customSizeError(), so each value here has to lie within `smallest` and `largest`.
constexpr int presetSizes[] = { 10, 11, 12, 14, 16, 18, 20, 24, 28, 32 };

} // namespace

TermFontSizeDialog::TermFontSizeDialog(QWidget* context, const QString& current)
    : AppDialog(dialogParentFor(context))
{
    setObjectName(QStringLiteral("termFontSizeDialog"));
    setWindowTitle(QStringLiteral("Tamanho da fonte"));
    // The 48 makes up for the 24 px margins at the left and right.
    setFixedWidth(int(DialogMetrics::dialogWidth(context, 360)) + 48);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 20, 24, 20);
    column->setSpacing(16);
    column->addWidget(new AppDialogTitle(QStringLiteral("Tamanho da fonte"), this));
    // Made without a parent because the dialog already has its column layout; addLayout() below
    // takes it over.
    auto* chips = new FlowLayout(nullptr, 8, 8);
    for (const int size : presetSizes) {
        auto* chip = new AppActionChip(QString::number(size), AppIconKind::add, {}, this);
        chip->setIconShown(false);
        chip->setObjectName(QStringLiteral("termFontSize%1").arg(size));
        connect(chip, &AppActionChip::clicked, this, [this, size] { closeWith(QString::number(size)); });
        chips->addWidget(chip);
    }
    column->addLayout(chips);
    m_custom = new QLineEdit(current, this);
    m_custom->setObjectName(QStringLiteral("termFontSizeCustom"));
    // Limits typing to three digits but not to the range, so 999 gets as far as apply(). The empty
    // text has to match as well: QLineEdit emits returnPressed only for text its validator
    // accepts, and Enter on an empty field removes the size.
    m_custom->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,3}")), m_custom));
    m_custom->setInputMethodHints(Qt::ImhDigitsOnly);
    m_customFrame = new AppFieldFrame(QStringLiteral("Personalizado (pt)"), m_custom, this);
    m_customFrame->setHelperText(QStringLiteral("De %1 a %2 pt.").arg(smallest).arg(largest));
    connect(m_custom, &QLineEdit::returnPressed, this, &TermFontSizeDialog::apply);
    column->addWidget(m_customFrame);
    QPushButton* remove = makeTextButton(QStringLiteral("Remover"), this);
    connect(remove, &QPushButton::clicked, this, [this] { closeWith(QString()); });
    QPushButton* cancel = makeTextButton(QStringLiteral("Cancelar"), this);
    connect(cancel, &QPushButton::clicked, this, &TermFontSizeDialog::reject);
    QPushButton* confirm = makeFilledButton(QStringLiteral("Aplicar"), this);
    confirm->setObjectName(QStringLiteral("termFontSizeApply"));
    // Enter in a field can click a dialog's auto-default button; returnPressed already runs
    // apply(), which should not run twice.
    confirm->setAutoDefault(false);
    connect(confirm, &QPushButton::clicked, this, &TermFontSizeDialog::apply);
    column->addWidget(new DialogActions({ remove, cancel, confirm }, this));
    m_custom->setFocus();
}

std::optional<QString> TermFontSizeDialog::customSizeError(const QString& typed)
{
    const QString text = typed.trimmed();
    if (text.isEmpty())
        return std::nullopt;
    bool whole = false;
    // toInt() clears `whole` for text that is no number or does not fit an int. So " 12 " and "96"
    // pass, while "5", "97" and "12a" get the message.
    const int size = text.toInt(&whole);
    // A stray size would make the text unreadable or break the printed page.
    if (!whole || size < smallest || size > largest)
        return QStringLiteral("Use um tamanho de %1 a %2 pt.").arg(smallest).arg(largest);
    return std::nullopt;
}

void TermFontSizeDialog::apply()
{
    if (const std::optional<QString> error = customSizeError(m_custom->text())) {
        m_customFrame->setErrorText(*error);
        return;
    }
    closeWith(m_custom->text().trimmed());
}

QCoro::Task<std::optional<QString>> TermFontSizeDialog::pick(QWidget* context, QString current)
{
    auto* dialog = new TermFontSizeDialog(context, current);
    const std::optional<QVariant> answer = co_await runAppDialog(dialog, dialogKey);
    if (!answer)
        co_return std::nullopt;
    // An empty text comes back as a value, the request to remove the size; the nullopt above means
    // that nothing should change.
    co_return answer->toString();
}

} // namespace oravela

#include "moc_term_font_size_dialog.cpp"
