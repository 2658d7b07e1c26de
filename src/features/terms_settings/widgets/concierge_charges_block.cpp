/*
 * Lets the user set a first wait, a number of attempts with their interval, and one text per
 * attempt. The constructor fills the fields from the setup, then lets the attempts field drive the
 * list of charge rows, which grows and shrinks at its end as the user types. The chosen units live
 * in two members that the segment handlers write through pointers. Callers read the numbers from
 * the fields themselves and the texts in charge order.
 */
#include "features/terms_settings/widgets/concierge_charges_block.h"

#include "core/widgets/fields/app_field_frame.h"
#include "core/widgets/fields/text_insertion.h"
#include "core/widgets/foundation/wrapped_label.h"
#include "core/widgets/navigation/app_segmented_bar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include <algorithm>

namespace oravela {

namespace {

QLabel* chargesLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    return label;
}

QHBoxLayout* chargesTimingRow()
{
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    return row;
}

} // namespace

// The units are read from m_setup, not from the parameter, which has been moved from by then. This
// relies on m_setup being declared before them.
ConciergeChargesBlock::ConciergeChargesBlock(ConciergeChargesSetup setup, QWidget* parent)
    : QWidget(parent)
    , m_setup(std::move(setup))
    , m_waitUnit(m_setup.waitUnit)
    , m_intervalUnit(m_setup.intervalUnit)
{
    setObjectName(QStringLiteral("conciergeCharges"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);

    column->addWidget(makeWrappedLabel(m_setup.waitLabel, this, "subtitle"));
    QHBoxLayout* wait = chargesTimingRow();
    AppFieldFrame* waitFrame = nullptr;
    m_wait = numberField(QStringLiteral("legal-initial-wait"), &waitFrame);
    m_wait->setText(m_setup.waitText);
    m_waitUnitChoice = unitChoice(QStringLiteral("legal-initial-wait-unit"), &m_waitUnit);
    wait->addWidget(waitFrame);
    wait->addWidget(m_waitUnitChoice);
    wait->addWidget(chargesLabel(m_setup.waitAction, this));
    wait->addStretch(1);
    column->addLayout(wait);

    column->addWidget(makeWrappedLabel(QStringLiteral("Tentativas automáticas"), this, "subtitle"));
    QHBoxLayout* attempts = chargesTimingRow();
    AppFieldFrame* countFrame = nullptr;
    m_count = numberField(QStringLiteral("legal-attempt-count"), &countFrame);
    // Stored attempts are held to the range before they are shown: with a maximum of 5, 0 shows as
    // 1 and 9 as 5. The maximum must be at least 1, as std::clamp needs ordered bounds.
    m_count->setText(QString::number(std::clamp(m_setup.attempts, 1, m_setup.maxAttempts)));
    AppFieldFrame* intervalFrame = nullptr;
    m_interval = numberField(QStringLiteral("legal-interval"), &intervalFrame);
    m_interval->setText(m_setup.intervalText);
    m_intervalUnitChoice = unitChoice(QStringLiteral("legal-interval-unit"), &m_intervalUnit);
    attempts->addWidget(chargesLabel(QStringLiteral("Tentar por"), this));
    attempts->addWidget(countFrame);
    attempts->addWidget(chargesLabel(QStringLiteral("vezes, no intervalo de"), this));
    attempts->addWidget(intervalFrame);
    attempts->addWidget(m_intervalUnitChoice);
    attempts->addStretch(1);
    column->addLayout(attempts);

    m_chargeList = new QVBoxLayout;
    m_chargeList->setContentsMargins(0, 0, 0, 0);
    m_chargeList->setSpacing(8);
    column->addLayout(m_chargeList);
    // textEdited fires for typing but not for setText, so the first rows need the direct call
    // below. Code that sets the count by setText leaves the rows as they are.
    connect(m_count, &QLineEdit::textEdited, this, &ConciergeChargesBlock::syncCharges);
    syncCharges();
}

// Single-line, a numeric keyboard, no input filter; a save takes any whole number from 0 and names the rest.
QLineEdit* ConciergeChargesBlock::numberField(const QString& name, AppFieldFrame** frame)
{
    auto* edit = new QLineEdit(this);
    edit->setObjectName(name);
    edit->setFixedWidth(72);
    edit->setAlignment(Qt::AlignCenter);
    edit->setInputMethodHints(Qt::ImhDigitsOnly);
    *frame = new AppFieldFrame(QString(), edit, this);
    // The attempts field always leads to 1 to max charges, shown below it: only the times are checked, so that
    // an empty or broken time is not saved as 24 unseen.
    if (name != u"legal-attempt-count") {
        (*frame)->setValidator([edit]() -> std::optional<QString> {
            // A field hidden within its window is not checked, so it cannot raise an error the
            // user has no way to see.
            if (!edit->isVisibleTo(edit->window()))
                return std::nullopt;
            const std::optional<int> number = followUpWholeNumber(edit->text());
            return number && *number >= 0 ? std::nullopt
                                          : std::optional(QStringLiteral("Use um número inteiro de 0 ou mais."));
        });
    }
    return edit;
}

// The bar starts without segments because their handlers need a pointer to it; showUnits fills it
// once it exists.
AppSegmentedBar* ConciergeChargesBlock::unitChoice(const QString& name, FollowUpUnit* unit)
{
    AppSegmentedBar::Options options;
    options.bottomSpacing = 0;
    auto* choice = new AppSegmentedBar({}, options, this);
    choice->setObjectName(name);
    showUnits(choice, unit);
    return choice;
}

// Exactly one of the two segments is chosen; a tap chooses its unit.
void ConciergeChargesBlock::showUnits(AppSegmentedBar* choice, FollowUpUnit* unit)
{
    // Whether a segment is chosen is worked out when its item is made, so a tap stores the unit
    // and then builds both items again.
    const auto segment = [this, choice, unit](const QString& label, FollowUpUnit value) {
        return AppSegmentedItem { label, *unit == value, [this, choice, unit, value] {
                                     *unit = value;
                                     showUnits(choice, unit);
                                 } };
    };
    choice->setItems(
        { segment(QStringLiteral("Horas"), FollowUpUnit::hours), segment(QStringLiteral("Dias"), FollowUpUnit::days) });
}

// As many charge fields as the attempts field asks; one added back starts from its stored text.
void ConciergeChargesBlock::syncCharges()
{
    // With a maximum of 5, "3" gives 3 rows, "9" gives 5, and "0" or an empty field gives 1. This
    // runs on each edit: clearing "3" to type "4" drops rows 2 and 3 with what was typed in them.
    const int count = std::clamp(followUpWholeNumber(m_count->text()).value_or(1), 1, m_setup.maxAttempts);
    while (attemptCount() < count) {
        const int place = attemptCount();
        auto* row = new QWidget(this);
        auto* rowColumn = new QVBoxLayout(row);
        rowColumn->setContentsMargins(0, 0, 0, 0);
        // Past the end of the stored texts, value() gives an empty string, so an extra charge
        // starts blank.
        auto* field = new QPlainTextEdit(m_setup.storedMessages.value(place), row);
        field->setObjectName(QStringLiteral("legal-charge-%1").arg(place + 1));
        field->setTabChangesFocus(true);
        field->setFixedHeight(3 * field->fontMetrics().lineSpacing() + 16);
        trackCursorPlacement(field);
        rowColumn->addWidget(new AppFieldFrame(QStringLiteral("%1ª cobrança").arg(place + 1), field, row));
        rowColumn->addWidget(new ContractVariableButton(field, m_setup.variables, row), 0, Qt::AlignLeft);
        m_chargeList->addWidget(row);
        row->show();
        m_charges.append(field);
        m_chargeRows.append(row);
    }
    while (attemptCount() > count) {
        // Rows leave from the end, and both lists shrink together so that an index means the same
        // charge in each. The field is a child of its row and goes with it.
        m_charges.removeLast();
        QWidget* row = m_chargeRows.takeLast();
        row->hide();
        // deleteLater waits for the event loop, so the row is detached now and a lookup by object
        // name cannot find it beside a new row of the same name.
        row->setParent(nullptr);
        row->deleteLater();
    }
}

QStringList ConciergeChargesBlock::messages() const
{
    // Blank texts are kept, so the list has attemptCount() entries and index 0 is always the first
    // charge.
    QStringList texts;
    for (const QPlainTextEdit* field : m_charges)
        texts.append(field->toPlainText());
    return texts;
}

} // namespace oravela

#include "moc_concierge_charges_block.cpp"
