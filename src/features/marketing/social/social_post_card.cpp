/*
 * Builds a post's card as plain widgets: a painted frame, a wrapping row of badges beside the menu
 * button, and the text below. The post and its look are read once, while building, so a changed
 * post needs a new card. Only the menu is live, since its entries are filled in on each click.
 */
#include "features/marketing/social/social_post_card.h"

#include "core/theme/app_colors.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/data/app_badge.h"
#include "core/widgets/foundation/flow_layout.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/outlined_rounded_rect.h"
#include "features/marketing/social/clamped_post_text.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QPainter>
#include <QVBoxLayout>

namespace oravela {

namespace {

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
        // The half-pixel inset puts the 1-pixel border's centre line on pixel centres, so it stays
        // sharp; a radius of 11.5 there gives an outer edge of 12.
        paintOutlinedRoundedRect(painter, QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 11.5,
            QPen(appColors().border, 1), appColors().surface);
    }
};

void addBadge(FlowLayout* flow, QWidget* host, const QString& label, BadgeTone tone, QStringView icon = {})
{
    // A badge without an icon name gets a null icon; otherwise the icon takes the colour of the
    // badge's text.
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
    // The badges take the spare width and wrap within it, while the button keeps to the top right
    // corner however many lines they fill.
    top->addWidget(badges, 1);
    auto* actions = new AppIconButton(AppIconKind::settings, QStringLiteral("Ações"), card, 20, 36);
    actions->setObjectName(QStringLiteral("socialPostActions"));
    actions->setIconName(QStringLiteral("more_vert"));
    top->addWidget(actions, 0, Qt::AlignTop);
    layout->addLayout(top);
    if (const QString content = readText(post, u"content"); !content.isEmpty())
        layout->addWidget(new ClampedPostText(content, card));
    // The callback is copied because the look may be gone by the time of a click; it must be set,
    // as calling an empty one throws. Each click makes a fresh menu that deletes itself on
    // closing, so entries don't pile up.
    QObject::connect(actions, &AppIconButton::clicked, card, [actions, fill = look.fillMenu] {
        auto* menu = new QMenu(actions);
        menu->setAttribute(Qt::WA_DeleteOnClose);
        fill(*menu);
        menu->popup(actions->mapToGlobal(QPoint(0, actions->height())));
    });
    return card;
}

} // namespace oravela
