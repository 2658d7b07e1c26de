#pragma once

#include <QListView>
#include <QString>

class QStandardItemModel;

namespace oravela {

struct DiaryCheckRow
{
    QString id;
    QString title;
    QString subtitle {};
    bool checked = false;
    // A short state in a gold pill at the row's end (lists set badged).
    QString badge {};
};

// A list of items to tick, one row each (title over a muted second line), for the diary's dialogs.
class DiaryCheckList : public QListView
{
    Q_OBJECT

public:
    explicit DiaryCheckList(QWidget* parent = nullptr);

    void setRows(const QList<DiaryCheckRow>& rows);
    int rowCount() const;
    QString idAt(int row) const;
    QString textAt(int row) const;
    QString badgeAt(int row) const;
    bool isChecked(int row) const;
    // Ticks or unticks the row as the user would (the signal follows).
    void setChecked(int row, bool checked);
    // Unticks the row of `id` without telling.
    void clearCheck(const QString& id);
    // The ticks may not change while something is being sent.
    void setTicksEnabled(bool enabled);
    QString currentId() const;
    // Each row ends with an eye that asks for its preview (Enter on the current row too); titles are cut
    // rather than wrapped.
    void setPreviewable();
    // Dense one-line rows with their pills, a line between rows.
    void setBadged();
    // Where the eye of `row` is, in the viewport.
    QRect previewRect(int row) const;

Q_SIGNALS:
    void checkChanged(const QString& id, bool checked);
    void previewRequested(const QString& id);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QStandardItemModel* m_model;
    bool m_ticksEnabled = true;
    bool m_previewable = false;
    // Set while the list changes its own items: only the user's ticks are told.
    bool m_quiet = false;
};

} // namespace oravela
