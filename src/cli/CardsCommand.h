#pragma once

#include <QString>
#include <QStringList>

namespace lorvan::cli {

// Cards through vCard files:
//   lorvan import-vcf IN.vcf [--dry-run]
//   lorvan export-vcf OUT.vcf [--version 3.0|4.0] [--card ID | --letter L | --search TEXT]
//   lorvan import-csv IN.csv --map FILE [--encoding utf-8|windows-1254] [--separator comma|semicolon|tab] [--dry-run]
//   lorvan export-csv OUT.csv [--columns A,B,…] [--encoding …] [--separator …] [--letter L | --search TEXT]
int importVcfCommand(const QStringList &args);
int importCsvCommand(const QStringList &args);
int exportCsvCommand(const QStringList &args);
int exportVcfCommand(const QStringList &args);
QString cardsUsage();

} // namespace lorvan::cli
