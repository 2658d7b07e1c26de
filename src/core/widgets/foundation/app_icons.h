#pragma once

#include <QColor>
#include <QIcon>
#include <QPixmap>

namespace oravela {

// The icons of the widget kit by meaning; each is a file of the icon registry.
enum class AppIconKind {
    search,
    close,
    dropDown,
    chevronLeft,
    chevronRight,
    expandLess,
    expandMore,
    settings,
    calendar,
    clock,
    check,
    doneAll,
    arrowUp,
    arrowDown,
    arrowForward,
    palette,
    tune,
    filterOff,
    add,
    personAdd,
    colorReset,
    errorOutline,
    copy,
    block,
    image,
    refresh,
    mic,
    stop,
    remove,
    openInNew,
    description,
    playCircle,
    qrCode,
    send,
    draw,
    requestQuote,
    assignment,
    sell,
    biotech,
    attachFile,
    trendingUp,
    trendingDown,
    autoAwesome,
    checklist,
    edit,
    verified,
    robot,
    person,
    chat,
    handshake,
    viewColumn,
    viewColumnFilled,
    payments,
    pix,
    swap,
    history,
    inventory,
    camera,
    receipt,
    assessment,
    upload,
    building,
    mail,
    trash,
    dateRange,
    info,
    filterAlt,
    groups,
    personOutline,
    shoppingBag,
    shoppingBagOutlined,
    assignmentOutlined,
    forwardToInbox,
    selectAll,
    deselect,
    factCheck,
    archive,
    uploadFile,
    textFields,
    personSearch,
};

// The registry name of the icon.
QString appIconName(AppIconKind kind);
QPixmap appIconPixmap(AppIconKind kind, const QColor& color, int size);
// Drawn at whatever size a widget asks for; `size` is the one the caller shows it at.
QIcon appIcon(AppIconKind kind, const QColor& color, int size);

} // namespace oravela
