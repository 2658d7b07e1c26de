/*
 * Shows the instalments that the typed amount, count and first due date would give.
 * newEntryPreview does the splitting, and setInputs draws its result, replacing the heading and
 * the rows on each call. m_rowTexts is refilled along with the rows, so rowTexts tells what is on
 * display without reading the widgets.
 */
#include "features/financial/widgets/entry_installment_preview.h"

#include "core/utils/money_text.h"
#include "core/widgets/foundation/kit_colors.h"
#include "domain/financial/financial_entry.h"
#include "features/financial/models/entry_form_rules.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace oravela {

namespace {

QWidget* entryPreviewRow(const ExpenseInstallment& part, int number)
{
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 2, 0, 2);
    layout->addWidget(
        new QLabel(QStringLiteral("Parcela %1 — %2").arg(number).arg(financialDateText(part.dueDate)), row));
    layout->addStretch(1);
    auto* amount = new QLabel(formatCents(part.cents), row);
    amount->setTextFormat(Qt::PlainText);
    QFont font = amount->font();
    font.setWeight(QFont::DemiBold);
    amount->setFont(font);
    layout->addWidget(amount);
    return row;
}

} // namespace

EntryInstallmentPreview::EntryInstallmentPreview(QWidget* parent)
    : QFrame(parent)
    , m_heading(new QLabel(this))
    , m_rows(new QWidget)
    , m_rowsLayout(new QVBoxLayout(m_rows))
{
    setObjectName(QStringLiteral("entryInstallmentPreview"));
    // A child widget does not paint its palette's Window colour by itself; without this the tint
    // set below would not show.
    setAutoFillBackground(true);
    QPalette tinted = palette();
    tinted.setColor(QPalette::Window, appColors().sage50);
    setPalette(tinted);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 10, 12, 10);
    m_heading->setWordWrap(true);
    layout->addWidget(m_heading);
    m_rowsLayout->setContentsMargins(0, 0, 0, 0);
    m_rowsLayout->setSpacing(0);
    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setWidget(m_rows);
    // Many instalments scroll within this height instead of stretching the form.
    scroll->setMaximumHeight(140);
    m_scroll = scroll;
    layout->addWidget(scroll);
    // Starts in the same state as a form with nothing typed.
    setInputs({}, {}, {});
}

void EntryInstallmentPreview::setInputs(const QString& amountText, const QString& countText, const QString& dueText)
{
    const QList<ExpenseInstallment> parts = newEntryPreview(amountText, countText, dueText);
    while (QLayoutItem* item = m_rowsLayout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    // Cleared before the early return, so that no old rows are reported while the hint is showing.
    m_rowTexts.clear();
    m_scroll->setVisible(!parts.isEmpty());
    m_heading->setStyleSheet(
        QStringLiteral("color: %1").arg((parts.isEmpty() ? appColors().inkMuted : appColors().ink).name()));
    if (parts.isEmpty()) {
        m_heading->setText(QStringLiteral("Informe valor total, vencimento da 1ª parcela e o número de parcelas."));
        return;
    }
    // The empty case has returned, so first() is valid. Three parts starting at 3333 cents give
    // "3x de R$ 33,33"; a part with a different amount shows it only in its own row.
    m_heading->setText(QStringLiteral("%1x de %2").arg(parts.size()).arg(formatCents(parts.first().cents)));
    for (int index = 0; index < parts.size(); ++index) {
        m_rowsLayout->addWidget(entryPreviewRow(parts.at(index), index + 1));
        // The date and the amount go in through one arg call, so a percent sign in one cannot be
        // taken for the other's placeholder.
        m_rowTexts.append(QStringLiteral("Parcela %1 — %2 · %3")
                              .arg(index + 1)
                              .arg(financialDateText(parts.at(index).dueDate), formatCents(parts.at(index).cents)));
    }
}

QString EntryInstallmentPreview::heading() const { return m_heading->text(); }

QStringList EntryInstallmentPreview::rowTexts() const { return m_rowTexts; }

} // namespace oravela

#include "moc_entry_installment_preview.cpp"
