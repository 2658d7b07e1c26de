#pragma once

#include "core/json/json_read.h"

#include <QList>
#include <QSet>
#include <QString>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QWidget;

namespace oravela {

// What the rows under the explorer's folders show.
struct TemplateListView
{
    JsonList templates;
    JsonList trashFolders;
    JsonList folders;
    bool loading = false;
    bool trash = false;
    bool searching = false;
    bool canManage = false;
    bool canDelete = false;
    bool picking = false;
    QSet<QString> picked;
    std::optional<QString> openId;
};

struct TemplateRowActions
{
    std::function<void(QJsonObject)> open;
    std::function<void(QJsonObject)> move;
    std::function<void(QJsonObject)> duplicate;
    std::function<void(QJsonObject)> remove;
    std::function<void(QString)> togglePicked;
    std::function<void(bool)> setPicking;
    // True marks every listed template, false clears the marks.
    std::function<void(bool)> markAll;
    std::function<void()> movePicked;
    std::function<QCoro::Task<>(QString id, bool isFolder)> restore;
    std::function<void(QString id, bool isFolder, QString name)> deleteForGood;
};

// The rows the explorer lists below its folders as widgets: a progress row while the first list loads; in the
// trash the trashed folders, then the trashed templates; else the selection bar (two templates or more, with
// the right to manage). The live templates themselves are one TemplateRowList below them. Made inside `parent`.
QList<QWidget*> buildTemplateRows(QWidget* parent, const TemplateListView& view, const TemplateRowActions& actions);

} // namespace oravela
