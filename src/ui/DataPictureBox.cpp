/*
 * A framed box that keeps a blob column's bytes and the image decoded from them in step. showValue
 * takes the bytes from the row; setPicture takes them from cut, paste, clear and load, but only
 * after the FieldLink accepted them. After each change updateActions enables the menu commands and
 * paintEvent draws the image or the empty text. load and saveAs ask for paths through FileChooser
 * and report failures with MessageBox.
 */
#include "ui/DataPictureBox.h"

#include "core/files/AtomicFile.h"
#include "ui/FieldLink.h"
#include "ui/FileChooser.h"
#include "ui/MessageBox.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QMenu>
#include <QMimeData>
#include <QPainter>

namespace lorvan::ui {

namespace {
const QString kPictureFilter = QStringLiteral("Resimler (*.png *.jpg *.jpeg *.bmp *.gif);;Tüm Dosyalar (*)");
}

DataPictureBox::DataPictureBox(QWidget *parent)
    : QFrame(parent),
      m_link(new FieldLink(this)),
      m_menu(new QMenu(this)),
      m_cut(m_menu->addAction(QStringLiteral("K&es"))),
      m_copy(m_menu->addAction(QStringLiteral("&Kopyala"))),
      m_paste(m_menu->addAction(QStringLiteral("&Yapıştır"))),
      m_clear(m_menu->addAction(QStringLiteral("&Sil"))),
      m_load(m_menu->addAction(QStringLiteral("&Yükle..."))),
      m_saveAs(m_menu->addAction(QStringLiteral("&Farklı Kaydet...")))
{
    setFrameShape(QFrame::Box);
    setBackgroundRole(QPalette::Base);
    setAutoFillBackground(true);
    // Object names let the menu and each action be found by name.
    m_menu->setObjectName(QStringLiteral("pictureMenu"));
    m_cut->setObjectName(QStringLiteral("pictureCut"));
    m_copy->setObjectName(QStringLiteral("pictureCopy"));
    m_paste->setObjectName(QStringLiteral("picturePaste"));
    m_clear->setObjectName(QStringLiteral("pictureClear"));
    m_load->setObjectName(QStringLiteral("pictureLoad"));
    m_saveAs->setObjectName(QStringLiteral("pictureSaveAs"));
    connect(m_cut, &QAction::triggered, this, &DataPictureBox::cut);
    connect(m_copy, &QAction::triggered, this, &DataPictureBox::copy);
    connect(m_paste, &QAction::triggered, this, &DataPictureBox::paste);
    connect(m_clear, &QAction::triggered, this, &DataPictureBox::clearPicture);
    connect(m_load, &QAction::triggered, this, &DataPictureBox::load);
    connect(m_saveAs, &QAction::triggered, this, &DataPictureBox::saveAs);
    connect(m_link, &FieldLink::refreshNeeded, this, &DataPictureBox::showValue);
    // Empty bytes count as no value, as in setPicture.
    m_link->setDisplayed([this]() -> QVariant { return m_bytes.isEmpty() ? QVariant() : QVariant(m_bytes); });
    // Nothing is held yet, so cut, copy, clear and save start disabled.
    updateActions();
}

void DataPictureBox::bind(db::Dataset *dataset, const QString &field) { m_link->bind(dataset, field); }

void DataPictureBox::setEmptyText(const QString &text)
{
    m_emptyText = text;
    update();
}

QImage DataPictureBox::decode(const QByteArray &bytes)
{
    if (bytes.isEmpty())
        return {};
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // The bytes have no file name, so the format is judged from their content.
    reader.setDecideFormatFromContent(true);
    // Broken or hostile headers must not cost the program: refuse absurd sizes before decoding.
    const QSize size = reader.size();
    // qint64 keeps the product from overflowing int: a header giving 20000 by 10000 is 200,000,000
    // pixels, over the limit, so an empty image comes back without decoding. An unknown size still
    // goes on to read().
    if (size.isValid() && qint64(size.width()) * size.height() > 100'000'000)
        return {};
    return reader.read();
}

void DataPictureBox::showValue()
{
    const QVariant v = m_link->value();
    // A null or invalid value gives empty bytes and so a null image.
    m_bytes = v.isValid() && !v.isNull() ? v.toByteArray() : QByteArray();
    m_image = decode(m_bytes);
    updateActions();
    update();
}

void DataPictureBox::setPicture(const QByteArray &bytes)
{
    // When the row refuses the bytes or no dataset is open, the box keeps its former bytes and
    // picture.
    if (!m_link->hand(bytes.isEmpty() ? QVariant() : QVariant(bytes)))
        return;
    m_bytes = bytes;
    m_image = decode(bytes);
    updateActions();
    update();
}

void DataPictureBox::updateActions()
{
    // Cut, copy and save need a decodable image, but clear needs only bytes, so bytes that are no
    // picture can still be removed.
    const bool has = !m_image.isNull();
    m_cut->setEnabled(has);
    m_copy->setEnabled(has);
    m_clear->setEnabled(!m_bytes.isEmpty());
    m_saveAs->setEnabled(has);
}

void DataPictureBox::copy()
{
    if (!m_image.isNull())
        QApplication::clipboard()->setImage(m_image);
}

void DataPictureBox::cut()
{
    if (m_image.isNull())
        return;
    copy();
    // The image reaches the clipboard first; if the row refuses the clearing, it stays shown but
    // is already copied.
    setPicture({});
}

void DataPictureBox::paste()
{
    const QImage pasted = QApplication::clipboard()->image();
    if (pasted.isNull())
        return;
    QByteArray png;
    // The clipboard gives a decoded image without any file bytes, so it is encoded as PNG for
    // storing.
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!pasted.save(&buffer, "PNG"))
        return;
    setPicture(png);
}

void DataPictureBox::clearPicture() { setPicture({}); }

void DataPictureBox::load()
{
    const QString path = FileChooser::openFile(this, QStringLiteral("Resim Yükle"), QString(), kPictureFilter);
    if (path.isEmpty())
        return;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        MessageBox::showError({QStringLiteral("\"%1\" dosyası açılamadı: %2").arg(path, file.errorString()), {}}, this);
        return;
    }
    const QByteArray bytes = file.readAll();
    // Bytes that decode to no image are turned down here, before they reach the row.
    if (decode(bytes).isNull()) {
        MessageBox::showError({QStringLiteral("\"%1\" dosyası okunabilen bir resim değil.").arg(path), {}}, this);
        return;
    }
    setPicture(bytes);
}

void DataPictureBox::saveAs()
{
    if (m_image.isNull())
        return;
    QString path = FileChooser::saveFile(this, QStringLiteral("Farklı Kaydet"), QString(), kPictureFilter);
    if (path.isEmpty())
        return;
    // The stored bytes are written as they are, under the ending of their own format.
    QBuffer buffer(&m_bytes);
    buffer.open(QIODevice::ReadOnly);
    // The format comes from the bytes' header, so a JPEG saved to "foto" becomes "foto.jpg"; a
    // path that has a suffix keeps it whatever the bytes hold.
    QString format = QString::fromLatin1(QImageReader::imageFormat(&buffer));
    if (format == QLatin1String("jpeg"))
        format = QStringLiteral("jpg");
    if (QFileInfo(path).suffix().isEmpty() && !format.isEmpty())
        path += QLatin1Char('.') + format;
    files::AtomicFile file(path);
    // Opening, writing every byte and committing must each succeed; a short write counts as a
    // failure.
    if (!file.open() || file.write(m_bytes) != m_bytes.size() || !file.commit()) {
        MessageBox::showError({QStringLiteral("\"%1\" dosyası yazılamadı: %2").arg(path, file.errorString()), {}},
                              this);
        return;
    }
}

QSize DataPictureBox::sizeHint() const { return {120, 120}; }

void DataPictureBox::paintEvent(QPaintEvent *event)
{
    QFrame::paintEvent(event);
    QPainter p(this);
    // The image and text keep a 2-pixel margin inside the frame.
    const QRect area = contentsRect().adjusted(2, 2, -2, -2);
    if (m_image.isNull()) {
        p.setPen(palette().color(QPalette::PlaceholderText));
        p.drawText(area, Qt::AlignCenter | Qt::TextWordWrap, m_emptyText);
        return;
    }
    QSize size = m_image.size();
    // Images are only shrunk: 400 by 200 in a 116 by 116 area becomes 116 by 58, centred; a
    // smaller one is drawn at its own size.
    if (size.width() > area.width() || size.height() > area.height())
        size.scale(area.size(), Qt::KeepAspectRatio);
    QRect target(QPoint(0, 0), size);
    target.moveCenter(area.center());
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(target, m_image);
}

void DataPictureBox::contextMenuEvent(QContextMenuEvent *event)
{
    // Checked at each opening, since the clipboard can change between two menus.
    m_paste->setEnabled(QApplication::clipboard()->mimeData() && QApplication::clipboard()->mimeData()->hasImage());
    // exec blocks until the menu closes; the same menu is reused each time.
    m_menu->exec(event->globalPos());
}

} // namespace lorvan::ui
