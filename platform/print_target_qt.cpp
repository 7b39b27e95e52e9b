/*
 * Prints documents onto a QPrinter or into images behind one interface. A target is asked for its
 * printer first, then starts a job, whose StartPage hands out the painter for each page until
 * EndDocument closes the job. The dialog and PDF targets share PrinterJob and differ in how their
 * printer is set up; the image target has its own job, which adds finished pages to the target.
 * Jobs refer back to their target's printer or lists, so a target must outlive its jobs.
 */
#include <QFileInfo>
#include <QImage>
#include <QLineEdit>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>

#include <cmath>
#include <optional>

#include "dialog_owner_qt.h"
#include "folder_memory_qt.h"
#include "print_target.h"

namespace platform {
namespace {

class CancelledTarget final : public PrintTarget {
public:
    bool ChoosePrinter() override { return false; }
    PrintableArea Area() const override { return {}; }
    std::unique_ptr<PrintJob> StartDocument(const std::u16string&) override { return nullptr; }
};

// The start folder of the print dialog's file name.
const QString kPrintFolderKey = QStringLiteral("print");

// A document on a QPrinter: the first page begins with the painter, every
// later one with newPage().
class PrinterJob final : public PrintJob {
public:
    explicit PrinterJob(QPrinter& printer) : printer_(printer) {}
    // A job dropped without EndDocument still ends its painter here.
    ~PrinterJob() override {
        if (painter_.isActive()) painter_.end();
    }
    // Must succeed before StartPage, which returns null while the painter is inactive.
    bool Begin() { return painter_.begin(&printer_); }
    QPainter* StartPage() override {
        if (!painter_.isActive()) return nullptr;
        // The first call finds 0 and uses the page that begin() opened; the second finds 1 and
        // asks for a new one. Calling newPage() for the first as well would leave a blank page in
        // front.
        if (pages_++ > 0 && !printer_.newPage()) return nullptr;
        // Undoes the scaling or shifting of the page before. Other painter state, such as pen and
        // font, carries over.
        painter_.resetTransform();
        return &painter_;
    }
    // Nothing to do: newPage() or the painter's end closes the page.
    void EndPage() override {}
    // A second call returns false, because the painter is no longer active.
    bool EndDocument() override { return painter_.isActive() && painter_.end(); }

private:
    QPrinter& printer_;
    QPainter painter_;
    int pages_ = 0;
};

PrintableArea AreaOf(const QPrinter& printer) {
    const QRectF mm = printer.pageLayout().paintRect(QPageLayout::Millimeter);
    // Rounded down, so that the area is never reported larger than it is: 209.9 mm becomes 209.
    return {int(std::floor(mm.width())), int(std::floor(mm.height()))};
}

std::unique_ptr<PrintJob> StartOn(QPrinter& printer, const std::u16string& name) {
    printer.setDocName(QString::fromStdU16String(name));
    auto job = std::make_unique<PrinterJob>(printer);
    // On failure the job is destroyed here, and the caller gets null.
    if (!job->Begin()) return nullptr;
    return job;
}

class QtPrintTarget final : public PrintTarget {
public:
    QtPrintTarget() : printer_(QPrinter::HighResolution) {}
    bool ChoosePrinter() override {
        QPrintDialog dialog(&printer_, DialogOwner());
        dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
        dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
        // Printing to a file stays on: Qt offers PDF output only through it,
        // and on a machine without a printer it is the only choice there is.
        // Until this printer has printed to a file, the file's name starts in
        // the folder printed into last, not in the current folder.
        auto* fileName = dialog.findChild<QLineEdit*>(QStringLiteral("filename"));
        if (fileName && printer_.outputFileName().isEmpty()) {
            QString folder = StartFolder(kPrintFolderKey);
            // The root folder already ends with a slash and must not get a second one.
            if (!folder.endsWith(u'/')) folder += u'/';
            // Replaces the folder and keeps the name Qt proposed: "/work/print.pdf" with the
            // folder "/data/out" becomes "/data/out/print.pdf".
            fileName->setText(folder + QFileInfo(fileName->text()).fileName());
        }
        if (dialog.exec() != QDialog::Accepted) return false;
        // Output to a real printer has no file and leaves the kept folder alone.
        if (printer_.outputFormat() == QPrinter::PdfFormat && !printer_.outputFileName().isEmpty())
            RememberFolderOf(kPrintFolderKey, printer_.outputFileName());
        return true;
    }
    PrintableArea Area() const override { return AreaOf(printer_); }
    std::unique_ptr<PrintJob> StartDocument(const std::u16string& name) override {
        return StartOn(printer_, name);
    }

private:
    // Kept between calls: the dialog writes the user's choice into it, and Area and StartDocument
    // read it from there.
    QPrinter printer_;
};

class PdfPrintTarget final : public PrintTarget {
public:
    PdfPrintTarget(const std::string& path, int widthMm, int heightMm)
        : printer_(QPrinter::HighResolution) {
        printer_.setOutputFormat(QPrinter::PdfFormat);
        printer_.setOutputFileName(QString::fromStdString(path));
        printer_.setPageSize(QPageSize(QSizeF(widthMm, heightMm), QPageSize::Millimeter));
        printer_.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
        // Puts the painter's origin at the corner of the paper instead of the corner inside the
        // margins.
        printer_.setFullPage(true);
    }
    bool ChoosePrinter() override { return true; }
    PrintableArea Area() const override { return AreaOf(printer_); }
    std::unique_ptr<PrintJob> StartDocument(const std::u16string& name) override {
        return StartOn(printer_, name);
    }

private:
    QPrinter printer_;
};

}  // namespace

template <>
PrintTarget& RealBackend<PrintTarget>() {
    static CancelledTarget target;
    return target;
}

std::unique_ptr<PrintTarget> CreateQtPrintTarget() { return std::make_unique<QtPrintTarget>(); }
std::unique_ptr<PrintTarget> CreatePdfPrintTarget(const std::string& pdfPath, int widthMm,
                                                  int heightMm) {
    return std::make_unique<PdfPrintTarget>(pdfPath, widthMm, heightMm);
}

// ---- the image target -----------------------------------------------------

class ImagePrintTarget::Job final : public PrintJob {
public:
    explicit Job(ImagePrintTarget& target) : target_(target) {}
    // Keeps the page still being drawn when the job is dropped, but does not count the document as
    // finished.
    ~Job() override { Finish(); }
    QPainter* StartPage() override {
        // A page left open without EndPage is stored before image_ is replaced.
        Finish();
        const int dpm = target_.dotsPerMm_;
        // At 4 dots per millimetre a width of 210 mm gives 840 pixels.
        image_ = QImage(target_.area_.widthMm * dpm, target_.area_.heightMm * dpm,
                        QImage::Format_RGB32);
        // Qt wants dots per metre, so 4 per millimetre is 4000. The painter's logical resolution
        // follows from this, so it has to be set before painting begins.
        image_.setDotsPerMeterX(dpm * 1000);
        image_.setDotsPerMeterY(dpm * 1000);
        image_.fill(Qt::white);
        painter_.emplace(&image_);
        return &*painter_;
    }
    void EndPage() override { Finish(); }
    bool EndDocument() override {
        Finish();
        ++target_.finishedDocuments;
        return true;
    }

private:
    // Ends the page being drawn and keeps it.
    void Finish() {
        // Makes repeated calls harmless: EndPage followed by EndDocument stores the page once.
        if (!painter_) return;
        // The painter has to let go of image_ before the image is stored and the next page assigns
        // a new one.
        painter_->end();
        painter_.reset();
        target_.pages.push_back(image_);
    }
    ImagePrintTarget& target_;
    QImage image_;
    std::optional<QPainter> painter_;
};

ImagePrintTarget::ImagePrintTarget(int widthMm, int heightMm, int dotsPerMm)
    : area_{widthMm, heightMm}, dotsPerMm_(dotsPerMm) {}
// Defined here because the header only declares QImage, and destroying the vector of pages needs
// the full type.
ImagePrintTarget::~ImagePrintTarget() = default;

bool ImagePrintTarget::ChoosePrinter() {
    ++dialogs;
    return confirm;
}
PrintableArea ImagePrintTarget::Area() const { return area_; }
std::unique_ptr<PrintJob> ImagePrintTarget::StartDocument(const std::u16string& name) {
    if (!canStart) return nullptr;
    // Reached only when the document can start, so a refused one leaves no name.
    documents.push_back(name);
    return std::make_unique<Job>(*this);
}

}  // namespace platform
