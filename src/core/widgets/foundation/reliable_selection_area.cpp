#include "core/widgets/foundation/reliable_selection_area.h"

#include "core/state/provider_scope.h"
#include "core/widgets/foundation/clipboard.h"
#include "core/widgets/foundation/selection_registry.h"

#include <QKeyEvent>
#include <QLabel>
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
    for (QLabel* label : ownSelectableLabels(this)) {
        if (label->textInteractionFlags() & Qt::TextSelectableByMouse)
            continue;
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

bool ReliableSelectionArea::eventFilter(QObject* watched, QEvent* event)
{
    if (qobject_cast<QLabel*>(watched)) {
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
