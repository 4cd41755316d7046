// Runs key tokens against a calculator without a window (filled in with the driver).
