#pragma once

// What else in the program reads the shared connection: the windows behind a restore (the main
// window's lists). A restore replaces the database under them, so it lets them go first and has
// them list again afterwards, whatever the outcome. The opener of the backup window implements
// it.
class DatabaseUsers {
public:
    virtual ~DatabaseUsers() = default;
    // Closes every record set that reads the shared connection.
    virtual void releaseDatabase() = 0;
    // Lists again, on the database as it now is.
    virtual void resumeDatabase() = 0;
};
