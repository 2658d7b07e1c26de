/*
 * Builds the line edits and selects the revenue wizards share, and redraws them without disturbing
 * the person typing. The make functions return widgets without a parent, so the caller has to
 * place or delete them. The show functions compare first and write only on a difference, so they
 * can be called after every edit. A null QVariant means nothing chosen, both in the service list
 * and in revenueSellerOf().
 */
#include "features/revenue/widgets/revenue_fields.h"

#include "core/utils/app_masks.h"
#include "core/utils/character_filter.h"
#include "core/utils/member_options.h"
#include "core/widgets/fields/app_field_frame.h"
#include "core/widgets/fields/input_formatter_binding.h"
#include "core/widgets/select/app_select_field.h"

#include <QLineEdit>
#include <QVBoxLayout>

#include <memory>

namespace oravela {

namespace {

// The test looks at one character at a time: "12,5" passes, but the number or position of
// separators is not checked here. The 9 limits the length, as the 3 does for instalments.
std::shared_ptr<CharacterFilter> revenuePercentFilter()
{
    return std::make_shared<CharacterFilter>(
        CharacterFilter::Options { [](QChar c) { return c.isDigit() || c == u',' || c == u'.'; }, 9 });
}

} // namespace

void installRevenueInstallmentsFilter(QLineEdit* edit)
{
    // Three digits: the budgets' own limit is 999 instalments.
    installInputFormatter(
        edit, std::make_shared<CharacterFilter>(CharacterFilter::Options { [](QChar c) { return c.isDigit(); }, 3 }));
}

QLineEdit* makeRevenueMoneyEdit(const QString& objectName)
{
    auto* edit = new QLineEdit;
    edit->setObjectName(objectName);
    edit->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    installInputFormatter(edit, AppMasks::currency());
    return edit;
}

void showRevenueText(QLineEdit* edit, const QString& text)
{
    if (edit->text() == text)
        return;
    // The new text comes from the wizard, so the edit's signals are held back; otherwise its
    // handlers would take it for another edit.
    const QSignalBlocker block(edit);
    setMaskedText(edit, text);
}

void showRevenueChoice(AppSelectField* field, const QVariant& value)
{
    // No signals are blocked here, so this comparison is the only thing that keeps an unchanged
    // value from being set again.
    if (!sameOptionValue(field->value(), value))
        field->setValue(value);
}

void showRevenueOptions(AppSelectField* field, const QList<AppSelectOption>& options)
{
    // The sizes are compared first because this form of std::equal reads as many entries from
    // `options` as `shown` has, and would run past the end of a shorter list.
    const QList<AppSelectOption>& shown = field->options();
    const bool same = shown.size() == options.size()
        && std::equal(
            shown.begin(), shown.end(), options.begin(), [](const AppSelectOption& a, const AppSelectOption& b) {
                return a.label == b.label && sameOptionValue(a.value, b.value);
            });
    if (!same)
        field->setOptions(options);
}

QLineEdit* makeRevenueReadOnlyEdit(const QString& objectName, const QString& text)
{
    auto* edit = new QLineEdit(text);
    edit->setObjectName(objectName);
    edit->setReadOnly(true);
    // A QLineEdit puts its cursor after the given text; moving it to 0 keeps the start of a long
    // value in view.
    edit->setCursorPosition(0);
    return edit;
}

AppSelectField* makeRevenueSellerSelect(const JsonList& members)
{
    auto* select = new AppSelectField(QStringLiteral("Responsável pela venda"));
    select->setObjectName(QStringLiteral("revenueSeller"));
    select->setOptions(revenueSellerOptions(members));
    return select;
}

QList<AppSelectOption> revenueSellerOptions(const JsonList& members)
{
    return memberSelectOptionsInt(members, QStringLiteral("Selecione o responsável"));
}

// A null value or one that is not a whole number gives no id: "42" gives 42, "abc" gives nullopt.
std::optional<qint64> revenueSellerOf(const QVariant& value)
{
    if (value.isNull())
        return std::nullopt;
    bool ok = false;
    const qint64 id = value.toLongLong(&ok);
    return ok ? std::optional(id) : std::nullopt;
}

QList<AppSelectOption> revenueServiceOptions(const JsonList& procedures)
{
    QList<AppSelectOption> options { { QVariant(), QStringLiteral("Selecione o serviço") } };
    for (const QJsonObject& procedure : procedures) {
        // A procedure without a readable id is left out, since choosing it could not be told from
        // the null placeholder.
        const std::optional<QString> id = jsonIdAsString(procedure.value(u"id"));
        if (!id)
            continue;
        const QString label = readText(procedure, u"label");
        options.append({ *id, label.isEmpty() ? QStringLiteral("Serviço") : label });
    }
    return options;
}

AppSelectField* makeRevenueDiscountModeSelect(const QString& label)
{
    auto* select = new AppSelectField(label);
    select->setObjectName(QStringLiteral("revenueDiscountMode"));
    select->setOptions({ { QStringLiteral("value"), QStringLiteral("R$ (Valor)") },
        { QStringLiteral("percentage"), QStringLiteral("% (Porcentagem)") } });
    select->setValue(QStringLiteral("value"));
    return select;
}

// m_edit is declared before m_frame in the class and so exists when the frame takes it. The
// setMode() call at the end installs the first filter.
RevenueDiscountField::RevenueDiscountField(QWidget* parent)
    : QWidget(parent)
    , m_edit(new QLineEdit)
    , m_frame(new AppFieldFrame(QStringLiteral("Desconto (R$)"), m_edit))
{
    m_edit->setObjectName(QStringLiteral("revenueDiscount"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_frame);
    setMode(QStringLiteral("value"));
}

void RevenueDiscountField::setMode(const QString& mode)
{
    if (mode == m_mode)
        return;
    m_mode = mode;
    // Only "percentage" selects the percent filter; any other mode falls back to money.
    const bool percentage = mode == u"percentage";
    m_frame->setLabel(percentage ? QStringLiteral("Desconto (%)") : QStringLiteral("Desconto (R$)"));
    // The text is rewritten by the wizard right after; the field only changes what it accepts.
    const QSignalBlocker block(m_edit);
    if (percentage)
        installInputFormatter(m_edit, revenuePercentFilter());
    else
        installInputFormatter(m_edit, AppMasks::currency());
}

} // namespace oravela

#include "moc_revenue_fields.cpp"
