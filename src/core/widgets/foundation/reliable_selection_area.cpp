#include "core/widgets/foundation/reliable_selection_area.h"

#include "core/state/provider_scope.h"
#include "core/widgets/foundation/clipboard.h"
#include "core/widgets/foundation/selection_registry.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace oravela {

namespace {

// The labels of this area, not those of an area nested in it.
QList<QLabel*> ownSelectableLabels(const ReliableSelectionArea* area)
{
    QList<QLabel*> own;
    for (QLabel* label : area->findChildren<QLabel*>()) {
        QWidget* owner = label->parentWidget();
        while (owner && !qobject_cast<ReliableSelectionArea*>(owner))
            owner = owner->parentWidget();
        if (owner == area)
            own.append(label);
    }
    return own;
}

} // namespace

ReliableSelectionArea::ReliableSelectionArea(QWidget* content, std::optional<QString> sourceText, QWidget* parent)
    : QWidget(parent)
    , m_source(std::move(sourceText))
    , m_registry(&readProvider(selectionRegistryProvider))
{
    setObjectName(QStringLiteral("reliableSelectionArea"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(content);
    m_registry->add(this);
    makeTextSelectable();
}

ReliableSelectionArea::~ReliableSelectionArea()
{
    if (m_registry)
        m_registry->remove(this);
}

void ReliableSelectionArea::makeTextSelectable()
{
    // Labels that were selectable already are watched too, so copying and the single selection cover them.
    static const char* const watched = "reliableSelectionWatched";
    for (QLabel* label : ownSelectableLabels(this)) {
        if (label->property(watched).toBool())
            continue;
        label->setProperty(watched, true);
        label->setTextInteractionFlags(label->textInteractionFlags() | Qt::TextSelectableByMouse);
        label->installEventFilter(this);
    }
}

QString ReliableSelectionArea::withLineBreaksFrom(const QString& selected, const std::optional<QString>& source)
{
    if (selected.isEmpty() || selected.contains(u'\n') || !source || source->isEmpty())
        return selected;
    QString compact;
    QList<qsizetype> positions;
    for (qsizetype i = 0; i < source->size(); ++i) {
        if (!source->at(i).isSpace()) {
            compact.append(source->at(i));
            positions.append(i);
        }
    }
    QString stripped = selected;
    stripped.removeIf([](QChar c) { return c.isSpace(); });
    if (stripped.isEmpty())
        return selected;
    const qsizetype start = compact.indexOf(stripped);
    if (start < 0)
        return selected;
    const qsizetype first = positions.at(start);
    const qsizetype last = positions.at(start + stripped.size() - 1);
    return source->mid(first, last - first + 1);
}

QString ReliableSelectionArea::selectedText() const
{
    for (const QLabel* label : ownSelectableLabels(this)) {
        if (label->hasSelectedText())
            return withLineBreaksFrom(label->selectedText(), m_source);
    }
    return {};
}

QString ReliableSelectionArea::resolveCopyText() const
{
    if (const QString own = selectedText(); !own.isEmpty())
        return own;
    if (!m_registry)
        return {};
    if (const QString latest = m_registry->latestText(); !latest.isEmpty())
        return latest;
    for (const ReliableSelectionArea* area : m_registry->newestFirst()) {
        if (const QString held = area->selectedText(); !held.isEmpty())
            return held;
    }
    return {};
}

bool ReliableSelectionArea::copySelection()
{
    const QString text = resolveCopyText();
    if (text.isEmpty())
        return false;
    copyToClipboard(text, this);
    return true;
}

void ReliableSelectionArea::startSelection(QLabel* pressed)
{
    for (QLabel* label : ownSelectableLabels(this)) {
        if (label != pressed && label->hasSelectedText())
            label->setSelection(0, 0);
    }
    if (m_registry)
        m_registry->publish(this, QString());
}

void ReliableSelectionArea::showContextMenu(QLabel* label, const QPoint& globalPos)
{
    auto* menu = new QMenu(label);
    menu->setObjectName(QStringLiteral("selectionContextMenu"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const QString selected = selectedText();
    QAction* copy = menu->addAction(QStringLiteral("Copiar"));
    copy->setEnabled(!selected.isEmpty());
    // The area's text, with the source's line breaks, rather than the label's own run-together copy.
    connect(copy, &QAction::triggered, this, [this] {
        if (const QString text = selectedText(); !text.isEmpty())
            copyToClipboard(text, this);
    });
    QAction* all = menu->addAction(QStringLiteral("Selecionar tudo"));
    connect(all, &QAction::triggered, label, [this, label] {
        startSelection(label);
        label->setSelection(0, int(label->text().size()));
        if (m_registry)
            m_registry->publish(this, selectedText());
    });
    menu->popup(globalPos);
}

bool ReliableSelectionArea::eventFilter(QObject* watched, QEvent* event)
{
    if (auto* label = qobject_cast<QLabel*>(watched)) {
        if (event->type() == QEvent::MouseButtonPress && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
            startSelection(label);
        if (event->type() == QEvent::ContextMenu) {
            showContextMenu(label, static_cast<QContextMenuEvent*>(event)->globalPos());
            return true;
        }
        if (event->type() == QEvent::MouseButtonRelease && m_registry)
            m_registry->publish(this, selectedText());
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->matches(QKeySequence::Copy))
            return copySelection();
    }
    return QWidget::eventFilter(watched, event);
}

void ReliableSelectionArea::keyPressEvent(QKeyEvent* event)
{
    if (event->matches(QKeySequence::Copy) && copySelection())
        return;
    QWidget::keyPressEvent(event);
}

} // namespace oravela

#include "moc_reliable_selection_area.cpp"
