/*
 * Builds a collapsible tile from one series' JSON: a header with title, subtitle, balance badge
 * and toggle button, above a block of instalment rows. The rows are all made in the constructor
 * and start hidden, so opening the tile only changes visibility and icon. The JSON is not read
 * again later, so a changed series needs a new tile. The split button under the rows passes the
 * whole series on through resplitRequested and changes nothing here.
 */
#include "features/financial/widgets/installment_series_tile.h"

#include "core/json/json_read.h"
#include "core/theme/app_colors.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/data/app_badge.h"
#include "domain/financial/financial_entry.h"
#include "features/financial/models/expense_control_rules.h"

#include <QHBoxLayout>
#include <QJsonArray>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace oravela {

namespace {

QLabel* seriesLabel(const QString& text, const QString& style, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    // QLabel otherwise guesses the format, and a description that looks like HTML would be
    // rendered instead of shown as typed.
    label->setTextFormat(Qt::PlainText);
    label->setStyleSheet(style);
    return label;
}

QWidget* seriesInstallmentRow(const QJsonObject& entry)
{
    // Made without a parent; the layout that buildRows adds it to gives it one.
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(8, 2, 8, 2);
    const std::optional<QDate> due = financialDueDate(entry);
    layout->addWidget(seriesLabel(due ? financialDateText(*due) : QStringLiteral("—"), {}, row));
    auto* texts = new QVBoxLayout;
    texts->addWidget(seriesLabel(
        formatFinancialCents(financialCents(entry, u"amount_cents")), QStringLiteral("font-weight: 600"), row));
    texts->addWidget(seriesLabel(readText(entry, u"description"),
        QStringLiteral("color: %1; font-size: 12px").arg(appColors().inkMuted.name()), row));
    layout->addLayout(texts, 1);
    // The status picks only the colour; the wording comes from effectiveStatusLabel, so every
    // label other than a paid one is gold.
    const bool paid = financialEntryStatus(entry) == u"paid";
    layout->addWidget(new AppBadge(effectiveStatusLabel(entry), paid ? BadgeTone::success : BadgeTone::gold, {}, row));
    return row;
}

} // namespace

InstallmentSeriesTile::InstallmentSeriesTile(const QJsonObject& series, QWidget* parent)
    : QWidget(parent)
    , m_header(new AppIconButton(AppIconKind::expandMore, QStringLiteral("Ver parcelas"), this))
{
    setObjectName(QStringLiteral("installmentSeries_") + jsonIdAsString(series.value(u"id")).value_or(QString()));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* headerLayout = new QHBoxLayout;
    auto* texts = new QVBoxLayout;
    const QString title = readText(series, u"description");
    texts->addWidget(seriesLabel(
        title.isEmpty() ? QStringLiteral("Parcelamento") : title, QStringLiteral("font-weight: 600"), this));
    texts->addWidget(seriesLabel(
        installmentSeriesSubtitle(series), QStringLiteral("color: %1").arg(appColors().inkMuted.name()), this));
    headerLayout->addLayout(texts, 1);
    // Counted in cents: 0 or less reads "Quitado", while a single open cent still reads "Falta".
    const qint64 open = installmentSeriesOpenCents(series);
    headerLayout->addWidget(open < 1
            ? new AppBadge(QStringLiteral("Quitado"), BadgeTone::success, {}, this)
            : new AppBadge(QStringLiteral("Falta ") + formatFinancialCents(open), BadgeTone::gold, {}, this));
    m_header->setCheckable(true);
    headerLayout->addWidget(m_header);
    layout->addLayout(headerLayout);
    m_rows = buildRows(series);
    // Hidden to match the unchecked button; from here on the toggled signal keeps the two in step.
    m_rows->hide();
    layout->addWidget(m_rows);
    connect(m_header, &QAbstractButton::toggled, this, [this](bool open) {
        m_rows->setVisible(open);
        m_header->setIconKind(open ? AppIconKind::expandLess : AppIconKind::expandMore);
    });
}

QWidget* InstallmentSeriesTile::buildRows(const QJsonObject& series)
{
    auto* rows = new QWidget(this);
    auto* layout = new QVBoxLayout(rows);
    layout->setContentsMargins(16, 0, 0, 8);
    bool anyPending = false;
    // A series without an "entries" array gives an empty one, hence no rows and no split button.
    for (const QJsonValue& entry : series.value(u"entries").toArray()) {
        layout->addWidget(seriesInstallmentRow(entry.toObject()));
        anyPending = anyPending || financialEntryStatus(entry.toObject()) == u"pending";
    }
    // Only what is still open can be split again; paid and partly paid instalments stay as they are.
    if (anyPending && installmentSeriesOpenCents(series) > 0) {
        auto* resplit = makeTextButton(QStringLiteral("Reparcelar o que falta"), rows);
        // The series is captured by value, because the reference passed in does not outlive the
        // constructor.
        connect(resplit, &QPushButton::clicked, this, [this, series] { emit resplitRequested(series); });
        layout->addWidget(resplit, 0, Qt::AlignRight);
    }
    return rows;
}

// The button's checked state is the one record of being open; there is no separate flag to keep in
// step.
bool InstallmentSeriesTile::isExpanded() const { return m_header->isChecked(); }

} // namespace oravela

#include "moc_installment_series_tile.cpp"
