// Writing and reading the MIME messages that the Maildir provider sends and stores. Texts inside
// are Windows-1252; a message says so in its charset, and one read in UTF-8 is converted.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kvmail {

struct Address {
    std::string name;
    std::string address;
};

struct Attachment {
    std::string file_name;
    std::string bytes;
};

struct Message {
    Address from;
    std::vector<Address> to;
    std::vector<Address> cc; // blind copies never appear in a message
    std::string subject;
    std::string text;
    std::string date; // as a header gives it
    std::string message_id;
    bool receipt_requested = false;
    std::vector<Attachment> attachments;
};

// A header value as it may be written: without CR and LF, which would start another header.
std::string header_safe(std::string value);
// "smtp:" and the like taken off, and no CR or LF.
std::string bare_address(const std::string& address);

std::string compose(const Message& message);
Message parse(const std::string& source);

// "YYYY/MM/DD HH:MM" from a Date header; empty when it cannot be read.
std::string date_received(const std::string& header);

} // namespace kvmail
