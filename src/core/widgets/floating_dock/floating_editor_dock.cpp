#include "core/widgets/floating_dock/floating_editor_dock.h"

#include "core/state/dock_offset_notifier.h"
#include "core/state/dock_size_notifier.h"
#include "core/state/provider_scope.h"
#include "core/state/while_alive.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/dialogs/confirm_dialog.h"
#include "core/widgets/floating_dock/floating_editor_dock_controller.h"
#include "core/widgets/floating_dock/floating_editor_window_geometry.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRegion>
#include <QVBoxLayout>

namespace oravela {

namespace {

const QString floatingDockId = QStringLiteral("floating-editor");
constexpr int floatingPillStrip = 64;
constexpr int floatingPillRight = 67;

} // namespace

FloatingEditorDock::FloatingEditorDock(QWidget* parent)
    : QWidget(parent)
    , m_controller(readProvider(floatingEditorDockProvider))
    , m_pills(new QWidget(this))
{
    auto* pillLayout = new QHBoxLayout(m_pills);
    pillLayout->setContentsMargins(0, 0, 0, 0);
    pillLayout->setSpacing(8);
    connect(&m_controller, &FloatingEditorDockController::changed, this, &FloatingEditorDock::sync);
    sync();
}

void FloatingEditorDock::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeChildren();
}

void FloatingEditorDock::sync()
{
    QStringList ids;
    for (const FloatingEditorSession& entry : m_controller.sessions()) {
        ids << entry.id;
        QFrame* window = m_windows.value(entry.id);
        if (!window)
            window = makeWindow(entry.id);
        m_titles.value(entry.id)->setText(entry.title);
        window->setVisible(!entry.minimized);
    }
    for (const QString& id : m_windows.keys()) {
        if (!ids.contains(id)) {
            m_titles.remove(id);
            m_windows.take(id)->deleteLater();
        }
    }
    rebuildPills();
    placeChildren();
}

QFrame* FloatingEditorDock::makeWindow(const QString& id)
{
    auto* window = new QFrame(this);
    window->setObjectName(QStringLiteral("floatingEditorWindow"));
    window->setFrameShape(QFrame::StyledPanel);
    window->setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(window);
    layout->setContentsMargins(8, 0, 8, 8);
    auto* bar = new QHBoxLayout();
    auto* title = new QLabel(window);
    title->setMinimumWidth(1);
    bar->addWidget(title, 1);
    auto* minimize = new AppIconButton(AppIconKind::remove, QStringLiteral("Minimizar"), window, 18, 32);
    auto* close = new AppIconButton(AppIconKind::close, QStringLiteral("Fechar"), window, 18, 32);
    bar->addWidget(minimize);
    bar->addWidget(close);
    layout->addLayout(bar);
    if (const FloatingEditorSession* entry = m_controller.session(id); entry && entry->view) {
        entry->view->setParent(window);
        layout->addWidget(entry->view, 1);
        entry->view->show();
    }
    connect(minimize, &AppIconButton::clicked, this, [this, id] { m_controller.minimize(id); });
    connect(close, &AppIconButton::clicked, this, [this, id] { confirmClose(id); });
    m_windows.insert(id, window);
    m_titles.insert(id, title);
    return window;
}

void FloatingEditorDock::rebuildPills()
{
    for (QWidget* old : m_pills->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        delete old;
    for (const FloatingEditorSession& entry : m_controller.sessions()) {
        if (!entry.minimized)
            continue;
        auto* pill = new QFrame(m_pills);
        pill->setObjectName(QStringLiteral("floatingEditorPill"));
        pill->setFixedHeight(40);
        auto* layout = new QHBoxLayout(pill);
        layout->setContentsMargins(16, 0, 16, 0);
        auto* restore = new QPushButton(entry.title, pill);
        restore->setFlat(true);
        restore->setMaximumWidth(220);
        auto* close = new AppIconButton(AppIconKind::close, QStringLiteral("Fechar"), pill, 16, 20);
        layout->addWidget(restore);
        layout->addWidget(close);
        const QString id = entry.id;
        connect(restore, &QPushButton::clicked, this, [this, id] { m_controller.restore(id); });
        connect(close, &AppIconButton::clicked, this, [this, id] { confirmClose(id); });
        m_pills->layout()->addWidget(pill);
        pill->show();
    }
}

void FloatingEditorDock::placeChildren()
{
    const QSize layer(width(), std::max(0, height() - floatingPillStrip));
    const QSizeF saved = readProvider(dockSizeProvider).of(floatingDockId).size().value_or(QSizeF());
    const QPointF offset = readProvider(dockOffsetProvider).of(floatingDockId).offset();
    const auto geometry = floatingEditorWindowGeometry(
        layer, saved.isEmpty() ? std::nullopt : std::optional(saved.toSize()), offset.toPoint());
    QRegion shown;
    for (QFrame* window : std::as_const(m_windows)) {
        window->setGeometry(geometry.rect);
        if (!window->isHidden())
            shown += geometry.rect;
    }
    m_pills->adjustSize();
    m_pills->move(width() - floatingPillRight - m_pills->width(), height() - m_pills->height() - 12);
    if (m_pills->layout()->count() > 0)
        shown += m_pills->geometry();
    setMask(shown.isEmpty() ? QRegion(0, 0, 1, 1) : shown);
    setVisible(!m_controller.isEmpty());
}

void FloatingEditorDock::confirmClose(const QString& id)
{
    const FloatingEditorSession* entry = m_controller.session(id);
    if (!entry)
        return;
    auto ask = confirmAction(this,
        { QStringLiteral("Fechar editor"),
            QStringLiteral("O que não foi salvo em \"%1\" será perdido.").arg(entry->title),
            QStringLiteral("Fechar") });
    whileAlive(this, std::move(ask), [this, id](bool close) {
        if (close)
            m_controller.close(id);
    });
}

} // namespace oravela
