// One folder or picture file of the tree the program's own picture picker walks: a folder scans
// itself for subfolders and picture files (JPEG, GIF, BMP by name) and keeps them in order,
// folders first ascending and then pictures descending by name; a node gives its device path,
// the host file it stands for and its indentation in the folder combo, and a picture keeps the
// preview made for it once. A node owns its children and their previews.
#pragma once

#include "app/core/ScreenBitmap.h"

#include "platform/device/FileSearch.h"
#include "platform/gdi/Dib.h"
#include "platform/gdi/Geometry.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class ImageTreeNode {
public:
    ImageTreeNode() = default;
    // The copy keeps the parent, the name and the kind; it has no children, no preview, no path
    // part and no count.
    ImageTreeNode(const ImageTreeNode& other);
    ImageTreeNode& operator=(const ImageTreeNode&) = delete;
    ~ImageTreeNode();

    // ---- Fields ----
    ImageTreeNode* GetParent() const { return m_parent; }
    const std::vector<std::unique_ptr<ImageTreeNode>>& Children() const { return m_children; }
    bool IsFolder() const { return m_folder; }
    void SetIsFolder(bool folder) { m_folder = folder; }
    int GetImageCount() const { return m_imageCount; }
    const gdi::Dib* GetThumbnail() const { return m_thumbnail ? &*m_thumbnail : nullptr; }
    std::u16string GetName() const { return m_name; }
    void SetName(std::u16string name) { m_name = std::move(name); }
    void SetPathPart(std::u16string part) { m_pathPart = std::move(part); }
    // The root's host folder: the device root's, which every host path below starts from.
    void SetHostFolder(std::filesystem::path folder) { m_hostFolder = std::move(folder); }

    // ---- Paths (device paths, '\' between names) ----
    // A folder's path with its closing backslash: the root's path part, else the parent's path,
    // the name and a backslash.
    void BuildPath(std::u16string& path) const;
    // "\" for the root; else the parent's path and the name, without a closing backslash.
    void GetFullPath(std::u16string& path) const;
    void BuildSearchPattern(std::u16string& pattern) const;
    // Appends one blank per ancestor.
    void BuildDisplayName(std::u16string& text) const;
    // The host file or folder the node stands for, through the names the file system gave.
    std::filesystem::path HostPath() const;

    // ---- The tree ----
    // Lists the folder (a node without children): a folder that cannot be listed stays empty.
    void ScanFolder();
    // Keeps a folder or a picture file in its place in the order; false for any other entry.
    bool AddEntry(const device::FoundEntry& entry);
    void FreeChildren();
    // Frees every child and keeps a copy of chosen (one of them) as the only one; the copy.
    ImageTreeNode* KeepOnlyCopyOf(const ImageTreeNode& chosen);
    // The child folder of that name, compared without regard to case; none when there is none.
    ImageTreeNode* FindFolder(std::u16string_view name) const;

    // The preview of a picture file for a preview of the size: decoded within it and fitted.
    void LoadThumbnail(const DisplayInfo& display, gdi::Size box);

    // At least five characters ending in ".jpg", ".bmp", ".gif" or ".jpeg", of any case.
    static bool IsPictureName(std::u16string_view name);

private:
    const ImageTreeNode& Root() const;

    ImageTreeNode* m_parent = nullptr;
    std::vector<std::unique_ptr<ImageTreeNode>> m_children;
    std::u16string m_name;
    std::string m_hostName; // the name's bytes as the file system holds them
    std::u16string m_pathPart;
    std::filesystem::path m_hostFolder;
    bool m_folder = false;
    int m_imageCount = 0;
    std::optional<gdi::Dib> m_thumbnail;
};
