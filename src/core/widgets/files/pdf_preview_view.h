#pragma once

#include <QString>
#include <QWidget>

class QPushButton;

namespace oravela {

// Where a PDF is shown: a PDF this program wrote to its temporary folder is drawn here, page by page; any
// other document (a remote address, a file that does not load) gets a panel that sends it to the
// desktop's reader. "Abrir o documento" always hands it over (the reader prints).
class PdfPreviewView : public QWidget
{
    Q_OBJECT

public:
    explicit PdfPreviewView(QString addressOrPath, QWidget* parent = nullptr);

    const QString& addressOrPath() const { return m_source; }
    // Whether the pages are drawn inside the program.
    bool showsPages() const { return m_view != nullptr; }
    QPushButton* openButton() const { return m_open; }
    int pageCount() const;

private:
    bool loadPages();
    void buildPanel();
    void openExternally();

    QString m_source;
    // The pages, drawn by the media library.
    QWidget* m_view = nullptr;
    QPushButton* m_open = nullptr;
};

// "RemotePdfPreview": a document that lies at a remote address.
PdfPreviewView* makeRemotePdfPreview(const QString& address, QWidget* parent);

} // namespace oravela
