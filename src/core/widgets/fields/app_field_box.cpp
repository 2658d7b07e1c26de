/*
 * Draws a box that looks like a text input but behaves as one button, with its click, press and
 * focus handling taken from QAbstractButton. A single row holds the leading widget, the text or a
 * content widget in its place, and the trailing widget. Setters store their state and go through
 * updateText, which derives the label's role, cut text and tooltip again, while paintEvent picks
 * the border from the error, focus, highlight and hover state.
 */
#include "core/widgets/fields/app_field_box.h"

#include "core/theme/accent_palette.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_theme.h"
#include "core/theme/app_widget_style.h"
#include "core/widgets/foundation/kit_colors.h"
#include "core/widgets/foundation/tab_chain.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

namespace oravela {

namespace {
// As tall as the text inputs of the theme.
constexpr int kHeight = 48;
} // namespace

AppFieldBox::AppFieldBox(QWidget* parent)
    : QAbstractButton(parent)
    , m_row(new QHBoxLayout(this))
    , m_text(new QLabel(this))
{
    setObjectName(QStringLiteral("appFieldBox"));
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_row->setContentsMargins(16, 0, 6, 0);
    m_row->setSpacing(8);
    m_text->setTextFormat(Qt::PlainText);
    // The label lets the mouse through, so that hovering or pressing the text counts as hovering
    // or pressing the box.
    m_text->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_row->addWidget(m_text, 1);
    updateText();
}

void AppFieldBox::setPlaceholder(const QString& placeholder)
{
    m_placeholder = placeholder;
    updateText();
}

void AppFieldBox::setValueText(const QString& text)
{
    m_value = text;
    updateText();
}

QString AppFieldBox::valueText() const { return m_value; }

QString AppFieldBox::shownText() const { return m_value.isEmpty() ? m_placeholder : m_value; }

void AppFieldBox::updateText()
{
    // Muted wins over highlight: a highlighted box that is empty or disabled still shows muted
    // text.
    const QString role = m_value.isEmpty() || !isEnabled() ? QStringLiteral("muted")
        : m_highlighted                                    ? QStringLiteral("highlight")
                                                           : QString();
    setStyleProperty(m_text, "textRole", role);
    // Cut to the label's present width, but never to less than 40 px, so a label not laid out yet
    // still gets some text. The tooltip below carries the whole value, and is empty while the
    // placeholder shows.
    m_text->setText(fontMetrics().elidedText(shownText(), Qt::ElideRight, std::max(40, m_text->width())));
    m_text->setToolTip(m_value);
}

void AppFieldBox::setHighlighted(bool highlighted)
{
    m_highlighted = highlighted;
    updateText();
    // The border is drawn by paintEvent, which a change to the label alone would not bring up to
    // date.
    update();
}

void AppFieldBox::setContentWidget(QWidget* content)
{
    if (m_content) {
        m_row->removeWidget(m_content);
        m_content->hide();
        m_content->deleteLater();
    }
    m_content = content;
    m_text->setVisible(!content);
    if (content) {
        content->setAttribute(Qt::WA_TransparentForMouseEvents);
        // The hidden text label stays in the row and marks the place, so the content lands after
        // any leading widget and the text can return there later.
        m_row->insertWidget(m_row->indexOf(m_text), content, 1);
        // Shown with the box, also when the box is hidden now: the layout's own deferred show can be lost.
        content->show();
    }
}

// Puts a widget in the leading or trailing slot and retires the one before it. The slot is a
// reference to the member, so the member itself is updated; a null widget just empties it. The old
// widget is hidden at once because its deletion waits for the event loop.
void AppFieldBox::replaceSlot(QWidget*& slot, QWidget* widget, int index)
{
    if (slot) {
        m_row->removeWidget(slot);
        slot->hide();
        // Later: the old widget may be the button whose click led here.
        slot->deleteLater();
    }
    slot = widget;
    if (!widget)
        return;
    m_row->insertWidget(index, widget, 0, Qt::AlignVCenter);
    // A button given later ("Limpar", "Remover") is the stop right after the box, not the window's last one.
    keepTabStopsInPlace(this);
}

void AppFieldBox::setLeading(QWidget* leading) { replaceSlot(m_leading, leading, 0); }

void AppFieldBox::setTrailing(QWidget* trailing)
{
    // -1 appends: the row's count is only known once the old trailing widget is gone.
    replaceSlot(m_trailing, trailing, -1);
}

// With the fixed vertical policy set in the constructor, a layout gives the box 48 px whatever it
// holds.
QSize AppFieldBox::sizeHint() const { return { QAbstractButton::sizeHint().width(), kHeight }; }

// Lets a layout narrow the box to 80 px even when its text asks for more; the text is then cut.
QSize AppFieldBox::minimumSizeHint() const { return { 80, kHeight }; }

bool AppFieldBox::event(QEvent* event)
{
    // A resize changes the width the text is cut to, and enabling or disabling changes its role.
    if (event->type() == QEvent::Resize || event->type() == QEvent::EnabledChange
        || event->type() == QEvent::DynamicPropertyChange)
        updateText();
    return QAbstractButton::event(event);
}

void AppFieldBox::enterEvent(QEnterEvent* event)
{
    m_hovered = true;
    update();
    QAbstractButton::enterEvent(event);
}

void AppFieldBox::leaveEvent(QEvent* event)
{
    m_hovered = false;
    update();
    QAbstractButton::leaveEvent(event);
}

void AppFieldBox::paintEvent(QPaintEvent*)
{
    const AppColorsExt& colors = appColors();
    // Set from outside by setErrorState; a box that never got the property reads as not in error.
    const bool error = property("error").toBool();
    InputOutline outline = inputOutline(isEnabled(), hasFocus(), error);
    // Error and focus keep the outline they were given, then highlight wins over hover: a
    // highlighted box under the mouse stays in the accent colour.
    if (isEnabled() && !error && !hasFocus() && m_highlighted)
        outline.color = currentAccent().primary;
    else if (isEnabled() && !error && !hasFocus() && m_hovered)
        outline.color = colors.sage300;
    QPainter painter(this);
    paintInputBox(&painter, QRectF(rect()), outline, isDown() ? colors.sage50 : colors.surface);
}

} // namespace oravela

#include "moc_app_field_box.cpp"
