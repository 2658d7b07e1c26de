/*
 * Stacks a heading, a notice, the row list, a line for the empty case and a footer, and decides
 * which of the middle parts are visible. The list's records and the stored empty text are the only
 * inputs of refresh(), which runs after either changes, so the setters can be called in any order.
 * The footer layout is left to the owner.
 */
#include "features/payment_account/widgets/receipts_section.h"

#include "core/theme/app_colors.h"
#include "features/payment_account/widgets/charge_text.h"
#include "features/payment_account/widgets/receipt_row_list.h"

#include <QLabel>
#include <QVBoxLayout>

namespace oravela {

ReceiptsSection::ReceiptsSection(const QString& title, ReceiptRowContent rows, QWidget* parent)
    : QWidget(parent)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    auto* headingColumn = new QVBoxLayout;
    headingColumn->setSpacing(2);
    // Short lines: measured once rather than wrapped at every layout of a long page.
    QLabel* heading = chargeText(title, 17, ChargeTextLook::semiBold, this);
    heading->setWordWrap(false);
    headingColumn->addWidget(heading);
    m_subtitle = chargeText({}, 12, ChargeTextLook::muted, this);
    m_subtitle->setWordWrap(false);
    headingColumn->addWidget(m_subtitle);
    column->addLayout(headingColumn);
    m_notice = chargeText({}, 12, ChargeTextLook::plain, this);
    m_notice->setObjectName(QStringLiteral("receiptsSectionNotice"));
    m_notice->setStyleSheet(QStringLiteral("color: %1;").arg(appColors().gold700.name()));
    m_notice->hide();
    column->addWidget(m_notice);
    m_rows = new ReceiptRowList(std::move(rows), this);
    column->addWidget(m_rows);
    m_empty = chargeText({}, 13, ChargeTextLook::muted, this);
    m_empty->setWordWrap(false);
    m_empty->setObjectName(QStringLiteral("receiptsSectionEmpty"));
    column->addWidget(m_empty);
    m_footer = new QVBoxLayout;
    m_footer->setContentsMargins(0, 0, 0, 0);
    column->addLayout(m_footer);
    // No records and no empty text exist yet, so this first call hides both the list and the empty
    // line.
    refresh();
}

void ReceiptsSection::setSubtitle(const QString& subtitle)
{
    m_subtitle->setText(subtitle);
    m_subtitle->setVisible(!subtitle.isEmpty());
}

void ReceiptsSection::setEmptyText(const QString& text)
{
    m_emptyText = text;
    refresh();
}

// A missing notice and an empty string are treated alike, so no blank line is left above the rows.
void ReceiptsSection::setNotice(const std::optional<QString>& notice)
{
    m_notice->setText(notice.value_or(QString()));
    m_notice->setVisible(notice.has_value() && !notice->isEmpty());
}

void ReceiptsSection::setRecords(JsonList records)
{
    m_rows->setRecords(std::move(records));
    // Has to follow the hand-over, because refresh() reads the records back from the list.
    refresh();
}

// With 3 records the list shows and the line hides; with 0 the list hides and the line shows only
// if it has text.
void ReceiptsSection::refresh()
{
    const bool none = m_rows->records().isEmpty();
    m_rows->setVisible(!none);
    m_empty->setText(m_emptyText);
    m_empty->setVisible(none && !m_emptyText.isEmpty());
}

} // namespace oravela

#include "moc_receipts_section.cpp"
