/*
 * Shows a page once the library it depends on has loaded, with a spinner or an error view until
 * then. The constructor either renders at once or starts load(), whose two outcomes both come back
 * to render(). That method picks the view from the library's state and the stored error, and
 * showContent() swaps it in.
 */
#include "app/deferred_screen.h"

#include "core/async/while_alive.h"
#include "core/routing/deferred_libraries.h"
#include "core/state/provider_scope.h"
#include "core/widgets/page/error_state.h"
#include "core/widgets/page/loading_state.h"

#include <QVBoxLayout>

namespace oravela {

namespace {

QWidget* errorView(std::function<void()> retry)
{
    auto* view
        = new ErrorState(QStringLiteral("Não foi possível abrir esta tela. Confira a internet e tente de novo."));
    view->setObjectName(QStringLiteral("deferredError"));
    QObject::connect(view, &ErrorState::retryRequested, view, std::move(retry));
    return view;
}

} // namespace

DeferredScreen::DeferredScreen(const QString& libraryKey, Builder builder, QWidget* parent)
    : QWidget(parent)
    , m_libraries(readProvider(deferredLibrariesProvider))
    , m_libraryKey(libraryKey)
    , m_builder(std::move(builder))
{
    setObjectName(QStringLiteral("deferredScreen"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    if (m_libraries.isLoaded(m_libraryKey))
        render();
    else
        load();
}

DeferredScreen::~DeferredScreen() = default;

void DeferredScreen::load()
{
    // Cleared before rendering, so a retry shows the spinner and not the old error.
    m_error = nullptr;
    render();
    // The library counts as loaded even when this page has closed meanwhile.
    DeferredLibraries* libraries = &m_libraries;
    QPointer<DeferredLibraries> guard(libraries);
    whileAlive(
        libraries, m_libraries.load(m_libraryKey),
        [guard, key = m_libraryKey, self = QPointer<DeferredScreen>(this)] {
            guard->markLoaded(key);
            if (self)
                self->render();
        },
        [self = QPointer<DeferredScreen>(this)](std::exception_ptr error) {
            if (!self)
                return;
            self->m_error = error;
            self->render();
        });
}

void DeferredScreen::render()
{
    if (m_libraries.isLoaded(m_libraryKey)) {
        // The builder runs once; a later render keeps the page and its state.
        if (!m_page) {
            m_page = m_builder(this);
            showContent(m_page);
        }
        return;
    }
    showContent(m_error ? errorView([this] { load(); }) : LoadingState::spinner());
}

void DeferredScreen::showContent(QWidget* content)
{
    // Deletion is deferred because a retry arrives here from the error view's own signal, and
    // deleting the sender at once would pull it away in mid-call.
    if (m_content) {
        m_content->hide();
        m_content->deleteLater();
    }
    m_content = content;
    // A page built here stays: moving it would style all of it again.
    if (content->parentWidget() != this)
        content->setParent(this);
    layout()->addWidget(content);
    content->show();
}

} // namespace oravela

#include "moc_deferred_screen.cpp"
