/*
 * Keeps the m_assisted flag, the switch bar and the visible page of a two-page stack in step for
 * the exam-request and report composers. Both setAssisted and restore set the flag, let showBody
 * pick the page, redraw the switch and emit assistedChanged; only setAssisted stores the choice.
 * The assisted page's editor is made over the composer's own body, so the assistant's inserted
 * text shows there without being copied between pages. setEditor has to run before the assisted
 * page is opened, because only then does the placeholder stand at the index that buildAssistant
 * replaces.
 */
#include "features/patient_documents_panel/widgets/report_modes.h"

#include "core/rich_text/rich_text_content.h"
#include "core/state/provider_scope.h"
#include "core/storage/preferences.h"
#include "core/widgets/navigation/app_segmented_bar.h"
#include "core/widgets/notices/app_notice.h"
#include "core/widgets/rich_text/rich_text_editor.h"
#include "features/patient_documents_panel/models/documents_panel_state.h"
#include "features/patient_documents_panel/widgets/assistant_split.h"
#include "features/patient_documents_panel/widgets/document_composer.h"
#include "features/prescriptions/prescription_assistant_panel.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QStackedWidget>

namespace oravela {

namespace {

// Stack indexes that hold once setEditor() has put the editor in front: until then the placeholder
// stands at 0.
enum ReportBodyPage { freePage, assistedPage };

} // namespace

ReportModes::ReportModes(DocumentComposer* composer)
    : QObject(composer)
    , m_composer(composer)
{
    m_switch = new AppSegmentedBar({}, composer);
    m_switch->setObjectName(QStringLiteral("reportModeSwitch"));
    m_body = new QStackedWidget(composer);
    m_body->setObjectName(QStringLiteral("reportBody"));
    // The assisted page's place; the editor comes in front of it.
    m_body->addWidget(new QWidget(m_body));
    rebuildSwitch();
}

void ReportModes::setEditor(QWidget* editorHost)
{
    // Inserting at 0 pushes the placeholder to 1. The stack keeps showing the widget that was
    // current before, so the index is then set explicitly.
    m_body->insertWidget(freePage, editorHost);
    m_body->setCurrentIndex(m_assisted ? assistedPage : freePage);
}

// Chooses the preference key and the wording. It is false once the composer is gone, which gives
// the report's key and texts.
bool ReportModes::isExam() const { return m_composer && m_composer->state()->kind() == u"exames"; }

// Both nouns are masculine, and the sentences built around them rely on that: "O pedido", "no
// laudo".
QString ReportModes::noun() const { return isExam() ? QStringLiteral("pedido") : QStringLiteral("laudo"); }

QWidget* ReportModes::switchBar() const { return m_switch; }

void ReportModes::rebuildSwitch()
{
    m_switch->setItems({ { .label = QStringLiteral("Livre"),
                             .selected = !m_assisted,
                             .onTap = [this] { setAssisted(false); },
                             .toolTip = QStringLiteral("Escrever do jeito que você quiser") },
        { .label = QStringLiteral("Assistido"),
            .selected = m_assisted,
            .onTap = [this] { setAssisted(true); },
            .toolTip = QStringLiteral("A IA escreve a partir do prontuário e do que você ditar") } });
    m_switch->setEnabled(!m_locked);
}

void ReportModes::setAssisted(bool assisted)
{
    if (m_locked)
        return;
    m_assisted = assisted;
    // Shown first, then remembered: the store's failure does not undo the change.
    showBody();
    rebuildSwitch();
    Q_EMIT assistedChanged();
    (void)readProvider(preferencesProvider).setValue(isExam() ? examKey : reportKey, assisted);
}

void ReportModes::restore()
{
    // A kind with no stored boolean starts in "Livre". Unlike setAssisted(), this neither checks
    // the lock nor writes the value back.
    m_assisted = readProvider(preferencesProvider).value(isExam() ? examKey : reportKey).toBool(false);
    showBody();
    rebuildSwitch();
    Q_EMIT assistedChanged();
}

void ReportModes::showBody()
{
    // The page is built before the index changes; otherwise the empty placeholder would be shown.
    if (m_assisted)
        buildAssistant();
    m_body->setCurrentIndex(m_assisted ? assistedPage : freePage);
}

// Built when first opened: the assistant reads the patient's earlier conversation as it starts.
void ReportModes::buildAssistant()
{
    if (m_assistant || !m_composer)
        return;
    // The panel keeps these callbacks, so they hold weak pointers: after the composer or this
    // object is gone, an insertion does nothing and the current text reads as empty.
    const QPointer<ReportModes> self(this);
    const QPointer<DocumentComposer> composer = m_composer;
    PrescriptionAssistantInputs inputs;
    inputs.patientId = m_composer->state()->inputs().patientId;
    inputs.exam = isExam();
    inputs.onInsertText = [self](const QString& text) {
        if (self)
            self->insertText(text);
    };
    inputs.currentText
        = [composer] { return composer ? RichTextContent::plainTextFromController(*composer->body()) : QString(); };
    m_assistant = new PrescriptionAssistantPanel(std::move(inputs));
    RichTextEditorOptions options = composerEditorOptions(false);
    options.placeholder
        = QStringLiteral("O ") + noun() + QStringLiteral(" aparece aqui quando você inserir o texto da IA…");
    options.fullScreenTitle = isExam() ? QStringLiteral("Pedido de exames") : QStringLiteral("Laudo");
    auto* editor = new RichTextEditor(m_composer->body(), options);
    editor->setObjectName(QStringLiteral("assistedBodyEditor"));
    auto* split
        = new AssistantSplit(m_assistant, editor, isExam() ? QStringLiteral("Pedido") : QStringLiteral("Laudo"));
    // The split must take the placeholder's exact index, since showBody() selects the page by
    // number.
    QWidget* placeholder = m_body->widget(assistedPage);
    m_body->removeWidget(placeholder);
    placeholder->deleteLater();
    m_body->insertWidget(assistedPage, split);
    // Carries over a lock that was set before the panel existed.
    m_assistant->setAssistantEnabled(!m_locked);
}

// Stops the switch and the assistant only; the text editors are not touched here.
void ReportModes::setLocked(bool locked)
{
    m_locked = locked;
    m_switch->setEnabled(!locked);
    if (m_assistant)
        m_assistant->setAssistantEnabled(!locked);
}

void ReportModes::insertText(const QString& text)
{
    if (!m_composer || text.isEmpty())
        return;
    // The inserted text always ends with a line break, so whatever is appended next starts on its
    // own line: "abc" becomes "abc\n", while "abc\n" stays as it is.
    m_composer->appendToBody(QJsonArray { QJsonObject { { "insert", text.endsWith(u'\n') ? text : text + u'\n' } } });
    AppNotice::info(
        m_composer, QStringLiteral("Texto da IA inserido no ") + noun() + QStringLiteral(". Revise antes de gerar."));
}

} // namespace oravela

#include "moc_report_modes.cpp"
