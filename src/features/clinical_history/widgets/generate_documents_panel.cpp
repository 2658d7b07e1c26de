/*
 * Shows one tab per document kind above a stack of pages and builds each page on its first visit.
 * The tabs, the stack and m_built all follow the order of documentKindTabs(), so one index
 * addresses the same kind in each of them. A tab change reaches showPage(), which calls
 * buildPage() if needed; that assembles the page from the callbacks in m_slots or falls back to a
 * note that the kind is unavailable.
 */
#include "features/clinical_history/widgets/generate_documents_panel.h"

#include "core/auth/auth_notifier.h"
#include "core/state/provider_scope.h"
#include "core/widgets/navigation/app_tab_bar.h"
#include "features/clinical_history/models/document_kinds.h"
#include "features/clinical_history/widgets/prescription_history_holder.h"
#include "features/medical_records/medical_record_state.h"

#include <QLabel>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace oravela {

GenerateDocumentsPanel::GenerateDocumentsPanel(
    MedicalRecordPanelContext record, DocumentPanelSlots documentSlots, QWidget* parent)
    : QWidget(parent)
    , m_record(std::move(record))
    , m_slots(std::move(documentSlots))
{
    setObjectName(QStringLiteral("generateDocumentsPanel"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 8, 0, 0);
    QList<AppTab> tabs;
    for (const DocumentKindTab& tab : documentKindTabs())
        tabs.append({ tab.label });
    m_tabs = new AppTabBar(tabs, this);
    m_tabs->setObjectName(QStringLiteral("documentKindTabs"));
    column->addWidget(m_tabs);
    m_pages = new QStackedWidget(this);
    column->addWidget(m_pages, 1);
    // Every kind gets an empty widget at its index, so pages can be built in any order without
    // shifting the others; a null in m_built marks a kind still to be built.
    for (int i = 0; i < documentKindTabs().size(); ++i) {
        m_built.append(nullptr);
        m_pages->addWidget(new QWidget(m_pages));
    }
    connect(m_tabs, &AppTabBar::currentChanged, this, &GenerateDocumentsPanel::showPage);
    const int first = initialDocumentKindIndex(m_record.state->route().documentKind);
    m_tabs->setCurrentIndex(first);
    // Called directly because selecting the tab that is already current need not emit a change. If
    // the signal did fire, this second call finds the page built and merely selects it again.
    showPage(first);
}

int GenerateDocumentsPanel::currentIndex() const { return m_pages->currentIndex(); }

void GenerateDocumentsPanel::showPage(int index)
{
    // A tab bar can report -1 when no tab is current, and that must not index m_built.
    if (index < 0 || index >= m_built.size())
        return;
    if (!m_built[index]) {
        QWidget* page = buildPage(index);
        // Fetched before the insertion, which pushes the empty widget one place on. For index 2,
        // the page takes 2 and the empty widget moves to 3; removing it brings the later pages
        // back to their own indexes. removeWidget() doesn't delete it, hence the deleteLater().
        QWidget* stand = m_pages->widget(index);
        m_pages->insertWidget(index, page);
        m_pages->removeWidget(stand);
        stand->deleteLater();
        m_built[index] = page;
    }
    m_pages->setCurrentIndex(index);
}

QWidget* GenerateDocumentsPanel::buildPage(int index)
{
    const DocumentKindTab& tab = documentKindTabs().at(index);
    const DocumentKindContext context { m_record, tab.kind,
        documentKindRights(readProvider(authProvider).user(), tab.kind) };
    // Stays null for kinds that have no history slot, which the branches below tell apart from a
    // slot that exists but is empty.
    const DocumentHistoryView* history = nullptr;
    if (tab.kind == u"prescricao")
        history = &m_slots.prescriptions;
    else if (tab.kind == u"exames")
        history = &m_slots.exams;
    QWidget* page = nullptr;
    // A filled history slot supplies the view. A prescription or exam kind with an empty slot gets
    // the unavailable note, even if the documents callback is set; other kinds go to that callback
    // with an empty view.
    if (history && *history) {
        // Copied so that the lambda holds its own callback and doesn't depend on the pointer into
        // m_slots when it is run later.
        const DocumentHistoryView given = *history;
        // The prescriptions' history is made anew when the record's prescriptions change (one deleted from the
        // history tab): a page kept alive would list it still.
        const bool prescriptions = tab.kind == u"prescricao";
        const std::function<QWidget*(QWidget*)> view = [given, context, prescriptions](QWidget* parent) -> QWidget* {
            if (!prescriptions)
                return given(context, parent);
            return new PrescriptionHistoryHolder(
                context.record.state, [given, context](QWidget* inside) { return given(context, inside); }, parent);
        };
        // The documents callback receives the view as a factory to place within its own page;
        // without that callback, the history itself becomes the page.
        if (m_slots.documents)
            page = m_slots.documents(context, view, m_pages);
        else
            page = view(m_pages);
    } else if (!history && m_slots.documents) {
        page = m_slots.documents(context, {}, m_pages);
    }
    // Also covers a callback that returned null, so showPage() always has a widget to insert.
    return page ? page : buildUnavailablePage(tab);
}

QWidget* GenerateDocumentsPanel::buildUnavailablePage(const DocumentKindTab& tab)
{
    auto* page = new QWidget(m_pages);
    auto* column = new QVBoxLayout(page);
    auto* note = new QLabel(
        QStringLiteral("Os documentos de %1 ainda não estão disponíveis nesta versão.").arg(tab.label.toLower()), page);
    note->setObjectName(QStringLiteral("documentKindUnavailable"));
    note->setTextFormat(Qt::PlainText);
    note->setAlignment(Qt::AlignCenter);
    column->addWidget(note);
    return page;
}

} // namespace oravela

#include "moc_generate_documents_panel.cpp"
