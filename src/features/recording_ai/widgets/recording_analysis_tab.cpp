/*
 * Shows the AI analyses of a recording as a list of cards, or an introductory page while there are
 * none. The constructor builds both pages once; after that, render() reads the dialog's state,
 * picks the page, rebuilds the cards when their data changed and refreshes the run buttons. Clicks
 * on run, retry and copy go back to the dialog, so this tab asks for work but does not change the
 * shared state itself. The header and the failed cards add their buttons to one shared list, whose
 * first entry must stay the empty page's button.
 */
#include "features/recording_ai/widgets/recording_analysis_tab.h"

#include "core/theme/accent_palette.h"
#include "core/theme/app_colors.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/foundation/empty_layout.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/kit_colors.h"
#include "core/widgets/foundation/wrapped_label.h"
#include "features/recording_ai/models/recording_ai_rules.h"
#include "features/recording_ai/recording_analyses_settings.h"
#include "features/recording_ai/widgets/markdown_view.h"
#include "features/recording_ai/widgets/recording_ai_dialog.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QJsonDocument>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace oravela {

namespace {

QProgressBar* busyBar(QWidget* parent)
{
    auto* bar = new QProgressBar(parent);
    // Equal minimum and maximum put the bar in Qt's busy mode: it moves without claiming a
    // percentage.
    bar->setRange(0, 0);
    bar->setTextVisible(false);
    bar->setFixedHeight(6);
    return bar;
}

} // namespace

RecordingAnalysisTab::RecordingAnalysisTab(RecordingAiDialog& dialog, QWidget* parent)
    : QWidget(parent)
    , m_dialog(dialog)
{
    setObjectName(QStringLiteral("recordingAnalysisTab"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    m_pages = new QStackedWidget(this);
    column->addWidget(m_pages);
    auto* empty = new QWidget(m_pages);
    m_emptyColumn = new QVBoxLayout(empty);
    // This must be the first header built: its run button takes index 0 of m_runButtons, the one
    // entry render() keeps when it drops the cards.
    m_emptyColumn->addWidget(buildHeader(empty));
    m_emptyColumn->addStretch();
    auto* icon = new QLabel(empty);
    icon->setPixmap(iconPixmap(u"psychology", appColors().sage600, 40));
    m_emptyColumn->addWidget(icon, 0, Qt::AlignHCenter);
    QLabel* text = makeWrappedLabel(
        QStringLiteral("A IA lê esta consulta e escreve, só para você, a análise comercial, a de conduta médica e a "
                       "jurídica (CFM). Rode agora, ou ligue em Configurar para ela rodar sozinha ao fim de cada "
                       "gravação."),
        empty, "muted");
    text->setAlignment(Qt::AlignCenter);
    m_emptyColumn->addWidget(text);
    m_emptyProgress = busyBar(empty);
    m_emptyProgress->setFixedWidth(240);
    m_emptyColumn->addWidget(m_emptyProgress, 0, Qt::AlignHCenter);
    m_emptyColumn->addStretch();
    auto* scroll = new QScrollArea(m_pages);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // Created without a parent because setWidget() below hands it to the scroll area, which then
    // owns it.
    auto* list = new QWidget;
    m_cards = new QVBoxLayout(list);
    m_cards->setAlignment(Qt::AlignTop);
    scroll->setWidget(list);
    // The order sets the page numbers render() uses: 0 for the empty page, 1 for the cards.
    m_pages->addWidget(empty);
    m_pages->addWidget(scroll);
}

// Called once for the empty page and again at each rebuild of a non-empty card list, and each call
// appends one more run button.
QWidget* RecordingAnalysisTab::buildHeader(QWidget* parent)
{
    auto* header = new QWidget(parent);
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    auto* lock = new QLabel(header);
    lock->setPixmap(iconPixmap(u"lock", appColors().inkMuted, 16));
    row->addWidget(lock);
    row->addWidget(makeWrappedLabel(QStringLiteral("Só você vê. Não vai para o prontuário."), header, "caption"), 1);
    QPushButton* configure = makeTextButton(QStringLiteral("Configurar"), header);
    configure->setIcon(themedIcon(u"tune", appColors().sage700));
    connect(configure, &QPushButton::clicked, this, [this] { showRecordingAnalysesSettings(this); });
    row->addWidget(configure);
    // The text stays empty here because render() chooses it. The object name below is how render()
    // tells this button from a retry button, which keeps its own text.
    QPushButton* run = makeTonalButton(QString(), header);
    run->setObjectName(QStringLiteral("analysesRun"));
    run->setIcon(themedIcon(u"play_arrow", currentAccent().onSecondaryContainer));
    connect(run, &QPushButton::clicked, this, [this] { m_dialog.runAnalyses(std::nullopt); });
    row->addWidget(run);
    m_runButtons.append(run);
    return header;
}

// Builds one card from a snapshot of the output. Nothing in it is updated later except the enabled
// state of a retry button; new data means a new card.
QWidget* RecordingAnalysisTab::card(const QJsonObject& output, QWidget* parent)
{
    auto* box = new QFrame(parent);
    box->setObjectName(QStringLiteral("analysisCard"));
    // The name selector keeps the border on the frame; a bare rule would also reach the labels and
    // buttons inside it.
    box->setStyleSheet(
        QStringLiteral("#analysisCard { border: 1px solid %1; border-radius: 8px; }").arg(appColors().border.name()));
    auto* column = new QVBoxLayout(box);
    auto* title = new QHBoxLayout;
    const QString label = output.value(u"label").toString();
    auto* heading = new QLabel(label, box);
    heading->setTextFormat(Qt::PlainText);
    heading->setStyleSheet(QStringLiteral("font-weight: 600;"));
    title->addWidget(heading);
    // The heading already shows the label, so the caption is made from a copy without it.
    QJsonObject unlabelled = output;
    unlabelled.remove(QStringLiteral("label"));
    title->addWidget(makeWrappedLabel(recording_ai::outputCaption(unlabelled), box, "caption"), 1);
    const QString status = output.value(u"status").toString();
    if (status == u"completed") {
        auto* copy = new AppIconButton(AppIconKind::copy, QStringLiteral("Copiar"), box);
        // The lambda keeps its own copies, since the output reference is not valid once the card
        // is built.
        const QString content = output.value(u"content").toString();
        const QString name = label.isEmpty() ? QStringLiteral("Análise") : label;
        connect(copy, &QAbstractButton::clicked, this, [this, content, name] { m_dialog.copyText(content, name); });
        title->addWidget(copy);
    }
    column->addLayout(title);
    // Pending is tested first, then failed. Any other status falls through to the content, but
    // only "completed" gets the copy button above.
    if (recording_ai::isPendingOutput(output)) {
        column->addWidget(busyBar(box));
        column->addWidget(makeWrappedLabel(
            QStringLiteral("Gerando… pode fechar: o sino avisa quando ficar pronta."), box, "caption"));
    } else if (status == u"failed") {
        // A missing or non-text message also reads as empty, so the general text covers it.
        QString message = output.value(u"error_message").toString();
        if (message.isEmpty())
            message = QStringLiteral("A IA não terminou. Tente de novo.");
        column->addWidget(makeWrappedLabel(message, box, "danger"));
        QPushButton* retry = makeOutlinedButton(QStringLiteral("Tentar de novo"), box);
        const QString kind = output.value(u"kind").toString();
        connect(retry, &QPushButton::clicked, this, [this, kind] { m_dialog.runAnalyses(QStringList { kind }); });
        // Registered so that render() disables it together with the run buttons when analyses may
        // not run.
        m_runButtons.append(retry);
        column->addWidget(retry, 0, Qt::AlignLeft);
    } else {
        column->addWidget(makeMarkdownBlock(output.value(u"content").toString(), box));
    }
    return box;
}

void RecordingAnalysisTab::render()
{
    const RecordingAiState& state = m_dialog.state();
    const JsonList analyses = recording_ai::analysisOutputs(state.outputs);
    m_pages->setCurrentIndex(analyses.isEmpty() ? 0 : 1);
    m_emptyProgress->setVisible(state.analyzing());
    // The compact JSON serves as a fingerprint: a change in any field of any analysis rebuilds the
    // cards, while a render with the same data leaves the widgets in place.
    const QString shown = QString::fromUtf8(QJsonDocument(toJsonArray(analyses)).toJson(QJsonDocument::Compact));
    if (shown != m_shown) {
        m_shown = shown;
        emptyLayout(m_cards);
        // The first is the empty page's; the others went with the cards.
        m_runButtons.resize(1);
        if (!analyses.isEmpty()) {
            QWidget* list = m_cards->parentWidget();
            m_cards->addWidget(buildHeader(list));
            for (const QJsonObject& output : analyses)
                m_cards->addWidget(card(output, list));
        }
    }
    // Worked out on every render, outside the comparison above, because the permission to run can
    // change while the analyses stay the same.
    const bool mayRun = state.mayRunAnalyses(m_dialog.canWrite());
    // With one failed analysis and one completed, the list holds three buttons: the empty page's,
    // the card header's and one retry.
    for (const QPointer<QPushButton>& run : m_runButtons) {
        if (!run)
            continue;
        run->setEnabled(mayRun);
        if (run->objectName() == u"analysesRun")
            run->setText(analyses.isEmpty() ? QStringLiteral("Rodar agora") : QStringLiteral("Rodar de novo"));
    }
}

} // namespace oravela

#include "moc_recording_analysis_tab.cpp"
