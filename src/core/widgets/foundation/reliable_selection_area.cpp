/*
 * Lets text in labels and self-drawn widgets be selected and copied, with one holder of the
 * selection per area. The outermost area in a window takes the pointer, finds the widget under it
 * with targetAt and hands the work to the nearest area around that widget. That area calls hold,
 * which clears its earlier selection, then drives a label with synthetic mouse events or a drawn
 * text through TextSelectionTarget. Selections are published to the shared registry, which
 * resolveCopyText falls back on when this area has none.
 */
#include "core/widgets/foundation/reliable_selection_area.h"

#include "core/state/provider_scope.h"
#include "core/widgets/foundation/clipboard.h"
#include "core/widgets/foundation/selection_registry.h"
#include "core/widgets/foundation/text_selection_target.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QTextDocument>
#include <QVBoxLayout>

namespace oravela {

namespace {

// The nearest area around the widget within its window.
ReliableSelectionArea* areaAround(const QWidget* widget)
{
    // A window ends the search even when it has a parent, so a dialog or menu opened from inside
    // an area does not count as its content.
    if (widget->isWindow())
        return nullptr;
    for (QWidget* above = widget->parentWidget(); above; above = above->parentWidget()) {
        if (auto* area = qobject_cast<ReliableSelectionArea*>(above))
            return area;
        if (above->isWindow())
            break;
    }
    return nullptr;
}

TextSelectionTarget* asTextTarget(QWidget* widget) { return dynamic_cast<TextSelectionTarget*>(widget); }

// The label's selection with its blocks on lines of their own, as the rest of the program writes them.
QString labelSelection(const QLabel* label)
{
    QString text = label->selectedText();
    text.replace(QChar::ParagraphSeparator, u'\n');
    text.replace(QChar::LineSeparator, u'\n');
    return text;
}

int labelLength(const QLabel* label)
{
    // Follows the label's own choice between plain and rich text, because the length must count
    // the characters shown, not the markup.
    const bool rich = label->textFormat() == Qt::RichText
        || (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text()));
    if (!rich)
        return int(label->text().size());
    QTextDocument document;
    document.setHtml(label->text());
    // The document counts its closing paragraph separator as a character: "<b>ab</b>" counts 3,
    // and 2 can be selected.
    return document.characterCount() - 1;
}

void sendLeftButton(QWidget* to, QEvent::Type type, QPoint globalPos)
{
    // A move is caused by no button, yet the left one must be reported as held for the receiver to
    // extend its selection.
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(
        type, to->mapFromGlobal(QPointF(globalPos)), QPointF(globalPos), button, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(to, &event);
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
}

ReliableSelectionArea::~ReliableSelectionArea()
{
    if (m_registry)
        m_registry->remove(this);
}

ReliableSelectionArea* ReliableSelectionArea::around(const QWidget* widget) { return areaAround(widget); }

bool ReliableSelectionArea::isCopyKey(const QKeyEvent* event)
{
    if (event->matches(QKeySequence::Copy))
        return true;
    // Meta+C copies as well; the keypad bit is masked out first so that it cannot spoil the
    // comparison.
    return event->key() == Qt::Key_C && (event->modifiers() & ~Qt::KeypadModifier) == Qt::MetaModifier;
}

// Looks the selection up in the source with all whitespace ignored and returns that stretch of the
// source, breaks included. For the source "ab\n cd" and the selection "b c", "bc" is found at 1 in
// "abcd"; positions 1 and 4 then give "b\n c". A selection that has line breaks already, or is not
// found, comes back as it was.
QString ReliableSelectionArea::withLineBreaksFrom(const QString& selected, const std::optional<QString>& source)
{
    if (selected.isEmpty() || selected.contains(u'\n') || !source || source->isEmpty())
        return selected;
    // A drag over a record body asks again at every step with the same source: its blank-free form is kept
    // for the last source seen (selections live on the UI thread only).
    static QString cachedSource;
    static QString compact;
    // Entry i is the index in the source of character i of the compact form, so both lists must be
    // rebuilt together.
    static QList<qsizetype> positions;
    if (cachedSource.isNull() || *source != cachedSource) {
        compact.clear();
        positions.clear();
        for (qsizetype i = 0; i < source->size(); ++i) {
            if (!source->at(i).isSpace()) {
                compact.append(source->at(i));
                positions.append(i);
            }
        }
        cachedSource = *source;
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
    QString text;
    // Without a holder both casts give null and the text stays empty.
    if (const auto* label = qobject_cast<const QLabel*>(m_holder.data()))
        text = labelSelection(label);
    else if (const TextSelectionTarget* target = asTextTarget(m_holder.data()))
        text = target->selectedText();
    return text.isEmpty() ? QString() : withLineBreaksFrom(text, m_source);
}

// Tries this area's own selection, then the text last published, then every registered area from
// the newest, so the copy key works even when the focus is in an area without a selection.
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

void ReliableSelectionArea::clearSelection()
{
    QWidget* holder = m_holder;
    // Let go before the widget is touched, so whatever the calls below set off finds an area that
    // holds nothing.
    m_holder = nullptr;
    if (holder) {
        holder->removeEventFilter(this);
        if (auto* label = qobject_cast<QLabel*>(holder)) {
            label->setSelection(0, 0);
            // Back to a label that lets its clicks through.
            if (m_labelBefore) {
                label->setTextInteractionFlags(Qt::TextInteractionFlags(m_labelBefore->flags));
                label->setFocusPolicy(m_labelBefore->focus);
            }
        } else if (TextSelectionTarget* target = asTextTarget(holder)) {
            target->clearSelection();
        }
    }
    m_labelBefore.reset();
    if (m_registry)
        m_registry->publish(this, QString());
}

// A press on the present holder changes nothing if that widget selects by itself. A label that was
// only made selectable for a drag is let go instead, and gets its old flags back.
void ReliableSelectionArea::notePress(QWidget* pressed)
{
    if (pressed == m_holder && !m_labelBefore)
        return;
    clearSelection();
    auto* label = qobject_cast<QLabel*>(pressed);
    // Checked after clearSelection, when a borrowed label has its own flags again, so only labels
    // selectable by themselves are held here.
    if (label && (label->textInteractionFlags() & Qt::TextSelectableByMouse) && areaAround(label) == this)
        hold(label);
}

void ReliableSelectionArea::hold(QWidget* target)
{
    // Holding the same widget again must not clear it: that would lose its selection and the saved
    // label state.
    if (m_holder == target)
        return;
    clearSelection();
    m_holder = target;
    target->installEventFilter(this);
}

// The held label selects for as long as it holds the selection; one that selects by itself is left alone.
void ReliableSelectionArea::makeSelectable(QLabel* label)
{
    // This also protects m_labelBefore: on a second call the label is already selectable, and
    // saving again would record the borrowed flags as its own.
    if (label->textInteractionFlags() & Qt::TextSelectableByMouse)
        return;
    m_labelBefore = LabelState { int(label->textInteractionFlags()), label->focusPolicy() };
    label->setTextInteractionFlags(label->textInteractionFlags() | Qt::TextSelectableByMouse);
}

// A label becomes selectable only now, and gets the press the area took as if it had been its own.
void ReliableSelectionArea::startDrag(QWidget* target, QPoint pressGlobal, QPoint nowGlobal)
{
    auto* label = qobject_cast<QLabel*>(target);
    TextSelectionTarget* drawn = asTextTarget(target);
    // A drawn text is asked before hold, so one that refuses to start leaves the present selection
    // untouched.
    if (!label && !(drawn && drawn->startSelectionAt(target->mapFromGlobal(pressGlobal))))
        return;
    hold(target);
    if (label) {
        makeSelectable(label);
        // The press goes to where the button first went down, not to where the drag was
        // recognised, so the text between the two is selected too.
        sendLeftButton(label, QEvent::MouseButtonPress, pressGlobal);
    }
    target->setFocus(Qt::MouseFocusReason);
    sendLeftButton(target, QEvent::MouseMove, nowGlobal);
}

void ReliableSelectionArea::selectWord(QWidget* target, QPoint globalPos)
{
    hold(target);
    if (auto* label = qobject_cast<QLabel*>(target)) {
        makeSelectable(label);
        // The label never saw the first click, so it gets a press before the double click, as in a
        // real sequence.
        sendLeftButton(label, QEvent::MouseButtonPress, globalPos);
        sendLeftButton(label, QEvent::MouseButtonDblClick, globalPos);
    } else if (TextSelectionTarget* drawn = asTextTarget(target)) {
        drawn->selectWordAt(target->mapFromGlobal(globalPos));
    }
    target->setFocus(Qt::MouseFocusReason);
    publish();
}

void ReliableSelectionArea::selectAll(QWidget* target)
{
    hold(target);
    if (auto* label = qobject_cast<QLabel*>(target)) {
        makeSelectable(label);
        label->setSelection(0, labelLength(label));
    } else if (TextSelectionTarget* drawn = asTextTarget(target)) {
        drawn->selectAllText();
    }
    // Nothing here waits for a mouse release, which is when eventFilter publishes, so the result
    // is published directly.
    publish();
}

void ReliableSelectionArea::publish()
{
    if (m_registry)
        m_registry->publish(this, selectedText());
}

void ReliableSelectionArea::showContextMenu(QWidget* target, const QPoint& globalPos)
{
    auto* menu = new QMenu(target);
    menu->setObjectName(QStringLiteral("selectionContextMenu"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const QString selected = selectedText();
    QAction* copy = menu->addAction(QStringLiteral("Copiar"));
    // The enabled state also decides whether menuEventFilter steps in at all.
    copy->setEnabled(!selected.isEmpty());
    // The area's text, with the source's line breaks, rather than the label's own run-together copy.
    connect(copy, &QAction::triggered, this, [this] {
        // Read again when triggered, since the selection may have changed after the menu opened.
        if (const QString text = selectedText(); !text.isEmpty())
            copyToClipboard(text, this);
    });
    // A choice of the user's own is taken before the menu closes itself, so that a refused copy keeps it open.
    m_menu = menu;
    m_menuCopy = copy;
    // As a filter the area sees the release or key before the menu does and can keep the menu from
    // closing.
    menu->installEventFilter(this);
    QAction* all = menu->addAction(QStringLiteral("Selecionar tudo"));
    QPointer<QWidget> guarded(target);
    connect(all, &QAction::triggered, this, [this, guarded] {
        if (guarded)
            selectAll(guarded);
    });
    menu->popup(globalPos);
}

// Answers true on every path, so the menu never handles the same event and cannot trigger the copy
// a second time. It closes only after a successful copy.
bool ReliableSelectionArea::copyFromMenu(QMenu* menu)
{
    const QString text = selectedText();
    if (text.isEmpty())
        return true;
    if (copyToClipboard(text, this))
        menu->close();
    return true;
}

bool ReliableSelectionArea::menuEventFilter(QMenu* menu, QEvent* event)
{
    // With Copy disabled, every event is left to the menu.
    if (!m_menuCopy || !m_menuCopy->isEnabled())
        return false;
    if (event->type() == QEvent::MouseButtonRelease) {
        const auto* release = static_cast<QMouseEvent*>(event);
        if (release->button() == Qt::LeftButton && menu->actionAt(release->position().toPoint()) == m_menuCopy)
            return copyFromMenu(menu);
    } else if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        const bool activates = key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space;
        // The keys count only while Copy is the highlighted entry; on another entry they go to the
        // menu as usual.
        if (activates && menu->activeAction() == m_menuCopy)
            return copyFromMenu(menu);
    }
    return false;
}

// An area nested in another one declines, and its ignored events travel up to the outermost area.
// That one finds the widget through any nesting and passes it to its nearest area.
bool ReliableSelectionArea::takesPointer() const { return areaAround(this) == nullptr; }

// Only the widget right under the pointer: a press on a card's padding is no press on its text.
QWidget* ReliableSelectionArea::targetAt(QPoint pos) const
{
    QWidget* hit = childAt(pos);
    if (auto* label = qobject_cast<QLabel*>(hit))
        return label->text().isEmpty() ? nullptr : label;
    return asTextTarget(hit) ? hit : nullptr;
}

bool ReliableSelectionArea::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_menu)
        return menuEventFilter(m_menu, event);
    if (watched == m_holder) {
        switch (event->type()) {
        case QEvent::MouseButtonRelease:
            // The event is not consumed, so the holder still handles its own release afterwards.
            publish();
            break;
        case QEvent::ContextMenu:
            showContextMenu(m_holder, static_cast<QContextMenuEvent*>(event)->globalPos());
            // Consumed, so the holder does not open a menu of its own as well.
            return true;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void ReliableSelectionArea::keyPressEvent(QKeyEvent* event)
{
    // The key is consumed only when something was copied; otherwise it travels on to the parents.
    if (isCopyKey(event) && copySelection())
        return;
    QWidget::keyPressEvent(event);
}

// Reached only by a press nothing inside took.
void ReliableSelectionArea::mousePressEvent(QMouseEvent* event)
{
    QWidget* target
        = event->button() == Qt::LeftButton && takesPointer() ? targetAt(event->position().toPoint()) : nullptr;
    if (!target) {
        event->ignore();
        return;
    }
    // Only remembered for now: a plain click selects nothing, and the press is replayed once the
    // pointer has moved far enough.
    m_press = Press { target, event->globalPosition().toPoint() };
    event->accept();
}

void ReliableSelectionArea::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_press || !(event->buttons() & Qt::LeftButton)) {
        event->ignore();
        return;
    }
    const QPoint now = event->globalPosition().toPoint();
    // The distance adds both axes: with a threshold of 10, moving 6 across and 3 down makes 9 and
    // starts nothing yet.
    if ((now - m_press->globalPos).manhattanLength() < QApplication::startDragDistance())
        return;
    const Press press = *m_press;
    // Forgotten before the drag starts, so later moves cannot start it again.
    m_press.reset();
    if (press.target) {
        if (ReliableSelectionArea* owner = areaAround(press.target))
            owner->startDrag(press.target, press.globalPos, now);
    }
}

void ReliableSelectionArea::mouseReleaseEvent(QMouseEvent* event)
{
    m_press.reset();
    // Passed on, so a click that never became a drag can still reach a parent that wants it.
    event->ignore();
}

void ReliableSelectionArea::mouseDoubleClickEvent(QMouseEvent* event)
{
    QWidget* target
        = event->button() == Qt::LeftButton && takesPointer() ? targetAt(event->position().toPoint()) : nullptr;
    ReliableSelectionArea* owner = target ? areaAround(target) : nullptr;
    if (!owner) {
        event->ignore();
        return;
    }
    // With no press remembered, a small move after the double click cannot start a drag that
    // replaces the word.
    m_press.reset();
    owner->selectWord(target, event->globalPosition().toPoint());
}

void ReliableSelectionArea::contextMenuEvent(QContextMenuEvent* event)
{
    QWidget* target = takesPointer() ? targetAt(event->pos()) : nullptr;
    ReliableSelectionArea* owner = target ? areaAround(target) : nullptr;
    if (!owner) {
        event->ignore();
        return;
    }
    // The menu opens from the area nearest the text, so its entries act on that area's selection
    // and source.
    owner->showContextMenu(target, event->globalPos());
}

} // namespace oravela

#include "moc_reliable_selection_area.cpp"
