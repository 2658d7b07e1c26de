#include "features/marketing/social/social_post_card.h"

#include "core/theme/app_colors.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/data/app_badge.h"
#include "core/widgets/foundation/flow_layout.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/outlined_rounded_rect.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QTextLayout>
#include <QVBoxLayout>

#include <algorithm>

namespace oravela {

namespace {

constexpr int contentLines = 4;

// The text cut to four lines at the width it gets, ending in an ellipsis when it is longer. The cut is
// worked out from one line layout per width, and heights are kept per text and width: a page lays out
// many cards, each asking several times.
class ClampedTextLabel : public QLabel
{
public:
    ClampedTextLabel(QString text, QWidget* parent)
        : QLabel(parent)
        , m_full(std::move(text))
    {
        setTextFormat(Qt::PlainText);
        setWordWrap(true);
        setObjectName(QStringLiteral("socialPostContent"));
        setToolTip(QString());
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        setText(m_full);
    }

    const QString& fullText() const { return m_full; }

    int heightForWidth(int width) const override
    {
        const auto key = std::make_pair(text(), width);
        if (m_heights.size() > 8)
            m_heights.clear();
        const auto held = m_heights.constFind(key);
        if (held != m_heights.cend())
            return *held;
        const int height = QLabel::heightForWidth(width);
        m_heights.insert(key, height);
        return height;
    }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QLabel::resizeEvent(event);
        if (width() <= 0 || fitsWhole(width()))
            return;
        const QString shown = clampedTo(width());
        if (shown != text())
            setText(shown);
    }

private:
    // The whole text shown within four lines at `width`, read from the height the layout has usually just
    // asked for: most posts are short, and cutting lays the text out again.
    bool fitsWhole(int width) const
    {
        if (text() != m_full)
            return false;
        const QFontMetricsF metrics(font());
        const qreal lines = (heightForWidth(width) + metrics.leading()) / std::max<qreal>(1, metrics.lineSpacing());
        return lines < contentLines + 0.5;
    }

    QString clampedTo(int width) const
    {
        // Laid out as the label shows it: a line break in the text starts a line.
        QString laid = m_full;
        laid.replace(u'\n', QChar::LineSeparator);
        QTextLayout layout(laid, font());
        QTextOption option;
        option.setWrapMode(QTextOption::WordWrap);
        layout.setTextOption(option);
        layout.beginLayout();
        qsizetype fourthStart = -1;
        bool longer = false;
        for (int line = 0; line <= contentLines; ++line) {
            QTextLine next = layout.createLine();
            if (!next.isValid())
                break;
            next.setLineWidth(width);
            if (line == contentLines - 1)
                fourthStart = next.textStart();
            longer = line == contentLines;
        }
        layout.endLayout();
        if (!longer || fourthStart < 0)
            return m_full;
        const QString last
            = QFontMetrics(font()).elidedText(m_full.mid(fourthStart).simplified(), Qt::ElideRight, width);
        return m_full.left(fourthStart) + last;
    }

    QString m_full;
    mutable QHash<std::pair<QString, int>, int> m_heights;
};

// The card's rounded face, painted: a style sheet of its own on every card made each one style all its
// children again.
class PostCardFrame : public QWidget
{
public:
    using QWidget::QWidget;

    // The list sets the card's height from its width; a widget's own hint measured the text once more at
    // the hint's width, which no card is shown at.
    QSize sizeHint() const override { return layout() ? layout()->sizeHint() : QWidget::sizeHint(); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        paintOutlinedRoundedRect(painter, QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 11.5,
            QPen(appColors().border, 1), appColors().surface);
    }
};

void addBadge(FlowLayout* flow, QWidget* host, const QString& label, BadgeTone tone, QStringView icon = {})
{
    const QIcon mark = icon.isEmpty() ? QIcon() : themedIcon(icon, badgeColors(tone).text);
    flow->addWidget(new AppBadge(label, tone, mark, host));
}

} // namespace

QWidget* makeSocialPostCard(const QJsonObject& post, const SocialPostCardLook& look, QWidget* parent)
{
    auto* card = new PostCardFrame(parent);
    card->setObjectName(QStringLiteral("socialPostCard"));
    auto* layout = new QVBoxLayout(card);
    layout->setContentsMargins(16, 12, 8, 12);
    layout->setSpacing(8);
    auto* top = new QHBoxLayout;
    auto* badges = new QWidget(card);
    auto* flow = new FlowLayout(badges, 6, 6);
    const QString status = socialPostStatus(post);
    addBadge(flow, badges, socialPostStatusLabel(status), socialPostStatusTone(status));
    for (const SocialBadgeText& destination : look.destinations)
        addBadge(flow, badges, destination.label, BadgeTone::sage, destination.icon);
    if (look.schedule)
        addBadge(flow, badges, *look.schedule, BadgeTone::neutral, u"schedule");
    top->addWidget(badges, 1);
    auto* actions = new AppIconButton(AppIconKind::settings, QStringLiteral("Ações"), card, 20, 36);
    actions->setObjectName(QStringLiteral("socialPostActions"));
    actions->setIconName(QStringLiteral("more_vert"));
    top->addWidget(actions, 0, Qt::AlignTop);
    layout->addLayout(top);
    if (const QString content = readText(post, u"content"); !content.isEmpty())
        layout->addWidget(new ClampedTextLabel(content, card));
    QObject::connect(actions, &AppIconButton::clicked, card, [actions, fill = look.fillMenu] {
        auto* menu = new QMenu(actions);
        menu->setAttribute(Qt::WA_DeleteOnClose);
        fill(*menu);
        menu->popup(actions->mapToGlobal(QPoint(0, actions->height())));
    });
    return card;
}

} // namespace oravela
