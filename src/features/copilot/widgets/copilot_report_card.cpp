/*
 * Shows a report from the copilot as a card with a title, a total, a preview table and two
 * download buttons. The JSON is read once into m_report, from which the header, the preview and
 * the downloads all take their data. A download fetches the file by the report's id in the chosen
 * format, saves it, opens it and tells the user where it is. m_downloading holds the running
 * format, and while it is not empty both buttons are disabled and a further download is refused.
 */
#include "features/copilot/widgets/copilot_report_card.h"

#include "core/api/concierge/concierge_api.h"
#include "core/pdf/pdf_file_actions.h"
#include "core/state/provider_scope.h"
#include "core/theme/app_colors.h"
#include "core/time/clinic_clock.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/wrapped_label.h"
#include "core/widgets/notices/app_notice.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace oravela {

namespace {

// Shown alone when fetching or saving failed, and followed by the path when the file was saved but
// could not be opened.
const QString downloadFailed
    = QString::fromUtf8("Não consegui baixar. Se faz tempo que pediu, peça o relatório de novo.");

// Forces plain text, because a QLabel otherwise guesses the format and a report title holding tags
// would be rendered as markup.
QLabel* reportPlainLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    return label;
}

} // namespace

CopilotReportCard::CopilotReportCard(const QJsonObject& report, QWidget* parent)
    : QFrame(parent)
    , m_report(readCopilotReport(report))
    , m_csv(makeTonalButton(QStringLiteral("Baixar Excel")))
    , m_pdf(makeOutlinedButton(QStringLiteral("Baixar PDF")))
{
    setObjectName(QStringLiteral("copilotReportCard"));
    setMaximumWidth(900);
    setStyleSheet(QStringLiteral("#copilotReportCard { border: 1px solid %1; border-radius: 8px; }")
                      .arg(appColors().border.name()));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 10, 12, 10);
    column->setSpacing(8);
    column->addWidget(buildHeader());
    column->addWidget(buildPreview());
    // A report without a note gets no label, so no empty line is left above the buttons.
    if (const QString note = m_report.previewNote(); !note.isEmpty()) {
        QLabel* shown = makeWrappedLabel(note, this, "caption");
        shown->setObjectName(QStringLiteral("copilotReportNote"));
        column->addWidget(shown);
    }
    auto* buttons = new QHBoxLayout;
    m_csv->setObjectName(QStringLiteral("copilot-report-csv"));
    m_csv->setIcon(themedIcon(u"view_column", appColors().sage700));
    m_pdf->setObjectName(QStringLiteral("copilot-report-pdf"));
    m_pdf->setIcon(themedIcon(u"description", appColors().sage700));
    for (QPushButton* button : { m_csv, m_pdf }) {
        // The buttons were created without a parent in the initialiser list; from here on the card
        // owns them.
        button->setParent(this);
        buttons->addWidget(button);
    }
    buttons->addStretch(1);
    connect(m_csv, &QPushButton::clicked, this, [this] { download(QStringLiteral("csv")); });
    connect(m_pdf, &QPushButton::clicked, this, [this] { download(QStringLiteral("pdf")); });
    column->addLayout(buttons);
}

QWidget* CopilotReportCard::buildHeader()
{
    auto* header = new QWidget(this);
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    auto* icon = new QLabel(header);
    icon->setPixmap(iconPixmap(u"view_column", appColors().gold600, 18));
    row->addWidget(icon);
    QLabel* title = reportPlainLabel(m_report.title, header);
    title->setObjectName(QStringLiteral("copilotReportTitle"));
    title->setProperty("textRole", QStringLiteral("subtitle"));
    row->addWidget(title, 1);
    QLabel* total = reportPlainLabel(m_report.totalText(), header);
    total->setObjectName(QStringLiteral("copilotReportTotal"));
    total->setProperty("textRole", QStringLiteral("muted"));
    row->addWidget(total);
    return header;
}

// Returns the preview table or, when there are no columns or no rows, a plain line saying that
// nothing was found. m_table is assigned only in the first case, so code that uses it must allow
// for a report without a table.
QWidget* CopilotReportCard::buildPreview()
{
    const QList<QStringList> rows = m_report.previewRows();
    if (m_report.columns.isEmpty() || rows.isEmpty()) {
        QLabel* none = reportPlainLabel(QStringLiteral("Nenhuma linha encontrada."), this);
        none->setProperty("textRole", QStringLiteral("muted"));
        return none;
    }
    m_table = new QTableWidget(int(rows.size()), int(m_report.columns.size()), this);
    m_table->setObjectName(QStringLiteral("copilotReportTable"));
    m_table->setHorizontalHeaderLabels(m_report.columns);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->verticalHeader()->hide();
    m_table->verticalHeader()->setDefaultSectionSize(32);
    m_table->horizontalHeader()->setFixedHeight(36);
    m_table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_table->horizontalHeader()->setStretchLastSection(true);
    m_table->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The table does not scroll vertically. Together with AdjustToContents below, its size hint
    // follows its rows, so the preview takes the height it needs inside the card.
    m_table->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_table->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
    for (int r = 0; r < rows.size(); ++r) {
        // The columns set the width of the grid. value(c) returns an empty string past the end of
        // a short row, so with four columns a row of three cells gets a blank fourth one, and
        // cells beyond the fourth are left out. The table owns the items.
        for (int c = 0; c < m_report.columns.size(); ++c)
            m_table->setItem(r, c, new QTableWidgetItem(rows.at(r).value(c)));
    }
    return m_table;
}

// Fetches, saves and opens the report as "csv" or "pdf". The format is taken by value because it
// is used again after the first wait, when the caller's temporary string is gone.
QCoro::Task<> CopilotReportCard::download(QString format)
{
    // One download at a time for the whole card, whichever the format.
    if (!m_downloading.isEmpty())
        co_return;
    QPointer<CopilotReportCard> self(this);
    // Set before the first wait, so that the check above sees it on the next click.
    setDownloading(format);
    try {
        // Thrown inside the try, so a report without an id ends like a failed download: the user
        // gets the notice and the buttons come back.
        if (!m_report.id)
            throw std::runtime_error("report without id");
        const QString id = *m_report.id;
        QCoro::Task<QByteArray> fetching
            = readProvider(conciergeApiProvider).downloadConciergeCopilotReport(id, format);
        const QByteArray bytes = co_await std::move(fetching);
        // The file name is made from the format and the current day of the clinic's clock, read
        // after the file has arrived.
        const QString name = m_report.fileName(format, readProvider(clinicClockProvider).today());
        QCoro::Task<SavedDownload> saving = readProvider(pdfFileActionsProvider).saveAndOpen(bytes, name);
        const SavedDownload saved = co_await std::move(saving);
        if (self) {
            // The file stays in the folder even when nothing opened it: say where it is.
            if (saved.openFailure.isEmpty())
                AppNotice::info(this, QStringLiteral("Salvo em ") + saved.path);
            else
                AppNotice::error(this, downloadFailed + QStringLiteral(" O arquivo ficou salvo em ") + saved.path);
        }
    } catch (...) {
        if (self)
            AppNotice::error(this, downloadFailed);
    }
    // Runs after success and failure alike; an empty format marks the card as idle and enables
    // both buttons again.
    if (self)
        setDownloading({});
}

// Keeps m_downloading and the two buttons in step, so change the member through here. With "csv"
// both buttons are disabled and only the first reads "Baixando…"; with an empty format both are
// enabled and show their usual texts.
void CopilotReportCard::setDownloading(const QString& format)
{
    m_downloading = format;
    m_csv->setEnabled(format.isEmpty());
    m_pdf->setEnabled(format.isEmpty());
    m_csv->setText(format == u"csv" ? QString::fromUtf8("Baixando…") : QStringLiteral("Baixar Excel"));
    m_pdf->setText(format == u"pdf" ? QString::fromUtf8("Baixando…") : QStringLiteral("Baixar PDF"));
}

} // namespace oravela

#include "moc_copilot_report_card.cpp"
